# The picture placement dialog and its preview.
target_sources(zv_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/picture_format_pane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_options_dialog.cpp)
list(APPEND ZV_CONTROLS_OWN_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/picture_options_test.cpp)
