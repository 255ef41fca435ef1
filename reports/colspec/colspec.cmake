# The column-specification compiler of both dialects and the readers of
# lengths and heading widths it shares with the column codes.
target_sources(zv_reports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/column_spec.cpp)

list(APPEND ZV_REPORTS_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/column_spec_test.cpp)
