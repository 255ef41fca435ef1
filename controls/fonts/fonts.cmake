# The font chooser over the class library's font dialog.
target_sources(zv_controls PRIVATE ${CMAKE_CURRENT_LIST_DIR}/font_chooser.cpp)
list(APPEND ZV_CONTROLS_OWN_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/font_chooser_test.cpp)
