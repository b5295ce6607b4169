# Grids to .xlsx workbooks.
list(APPEND ARDVALE_SHELL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridExport.cpp)
