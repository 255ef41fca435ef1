# The clipboard document and its four data kinds.
target_sources(zv_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clip_data.cpp)
list(APPEND ZV_CONTROLS_OWN_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/clipboard_test.cpp)
