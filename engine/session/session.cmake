# The front end's road to the engine: the engine-error exception, the
# session and callbacks, engine blocks, handle holders, the database object,
# record sets and the record stepper.
target_sources(zv_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cleanup_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_form_task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_handle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_item_array.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_item_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_layout_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_object_data_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_record_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_record_stepper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_record_walker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_requests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_session_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_session_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_stored_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_callbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_kinds.cpp)

list(APPEND ZV_ENGINE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/engine_error_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/session_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/database_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/record_entry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/wrappers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/requests_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/attached_objects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/stored_objects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/stored_tasks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/layout_builder_test.cpp)
