# Buildings, rooms and beds.
list(APPEND ARDVALE_SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LayoutCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mansion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Room.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomElder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AddBed.cpp)
