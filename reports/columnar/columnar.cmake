# The columnar reports: the column record that a compiled column
# specification is read into.
target_sources(zv_reports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/column_record.cpp)

list(APPEND ZV_REPORTS_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/column_record_test.cpp)
