# The list-window building block shared by every list window of every subsystem.
list(APPEND ARDVALE_SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ListGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridPrinter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultBar.cpp)
