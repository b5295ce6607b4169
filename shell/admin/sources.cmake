# Administration dialogs; each area appends its own files.
list(APPEND ARDVALE_SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdminShared.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RightRole.cpp
  ${CMAKE_CURRENT_LIST_DIR}/User.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdatePswd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatName.cpp)
