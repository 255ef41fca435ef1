# The grid of the table views: columns' panes, the grid of cells, the row
# marker, the column header and its drag trackers, the in-cell editors, the
# table view base and its undo snapshot.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/column_tracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/marker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_choice_field_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_picture_field_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_pane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_print_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_view_settings.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/columns_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/table_print_view_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/table_view_test.cpp)
