# The columnar reports: the column model (columns and their list, stored as
# object records) and the column record that a compiled column
# specification is read into.
target_sources(zv_reports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/column_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/columnar_column.cpp)

list(APPEND ZV_REPORTS_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/column_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/columnar_column_test.cpp)
