# Add/edit mode and its documents: the mode document, the document base of
# its two views, the form view and the table view with their panoramas; the
# record cursor, the record-entry context, the keyboard abort pump and the
# engine steps it guards, the record-settings dialog.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/record_cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_mode_doc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_form_doc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_table_doc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_table_panorama.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_callbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_form_panorama.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_form_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_table_print_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_edit_table_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_abort_pump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_setting_dlg.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/record_cursor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/keyboard_abort_pump_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/record_setting_dlg_test.cpp)
