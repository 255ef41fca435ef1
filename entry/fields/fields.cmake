# The field-level pieces of entry: the field help windows, the value-list
# dialog, the editors a field is typed into and the rules they are made
# from.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/field_help_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_list_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_editors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_entry_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_field_editor.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/field_help_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/value_list_dlg_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/field_editors_test.cpp)
