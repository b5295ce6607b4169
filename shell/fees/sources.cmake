# Fee standards. Each part of this folder appends its own files.
list(APPEND ARDVALE_SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MonthCharge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeeStandardList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniFeeSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhaseFeeSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CareServiceFeeSet.cpp)
