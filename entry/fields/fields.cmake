# The field-level pieces of entry: the value-list dialog.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/value_list_dlg.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/value_list_dlg_test.cpp)
