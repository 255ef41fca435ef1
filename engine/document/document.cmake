# The database document and its engine session's answers, the login, lock
# and recovery dialogs and the About box.
target_sources(zv_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/about_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chooser_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_session_forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database_doc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_set_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_form_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_retrieve_spec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_sort_spec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lock_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_database_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_database_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mode_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mode_switch_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recovery_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stand_in_modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_manager.cpp)

list(APPEND ZV_ENGINE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/document_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/prefs_database_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/document_session_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/document_open_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/document_about_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/document_close_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/rights_changed_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/database_dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/database_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/file_commands_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/file_utility_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/lock_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/login_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/modes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/registered_modes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/document_specs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/task_dialogs_test.cpp)
