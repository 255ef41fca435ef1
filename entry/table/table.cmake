# The columns of a table view and the stored description of a table view.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/column.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_view_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_view_services.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/table_view_info_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/stored_form_test.cpp)
