# The field-format dialogs the report and label designers open for a field
# object.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/field_format_dlg.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/field_format_dlg_test.cpp)
