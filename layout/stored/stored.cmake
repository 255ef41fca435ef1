# A layout's stored form: its reader and writer, and the printer of a stored
# layout's objects that the developer tools share.
target_sources(zv_layout PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/stored_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_dump.cpp)

list(APPEND ZV_LAYOUT_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/stored_layout_test.cpp)
