# The demo home's receipt layouts, written next to the demo database:
# demo-db/qvPrint.mdb and demo-db/parameter/printcfg.ini (scripts/run-demo.sh
# copies them into build/demo when the demo has none yet).
if(TARGET qvprint_core OR EXISTS ${CMAKE_SOURCE_DIR}/printlib/CMakeLists.txt)
  add_executable(demo_receipt ${CMAKE_CURRENT_LIST_DIR}/085_demo_receipt.cpp)
  target_link_libraries(demo_receipt PRIVATE qvprint_core)
  set_target_properties(demo_receipt PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/demo-db/qvPrint.mdb
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/demo-db/qvPrint.mdb ${CMAKE_BINARY_DIR}/demo-db/parameter
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:demo_receipt> ${CMAKE_BINARY_DIR}/demo-db
    DEPENDS demo_receipt
    COMMENT "Writing the demo receipt layouts")
  add_custom_target(ardvale_demo_receipt ALL DEPENDS ${CMAKE_BINARY_DIR}/demo-db/qvPrint.mdb)
endif()
