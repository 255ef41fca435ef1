# Posted command objects, the document bases and the main frame's key
# pre-translation.
target_sources(zv_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/app_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_event.cpp
    ${CMAKE_CURRENT_LIST_DIR}/database_doc_base.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deferred_app_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/new_database_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_database_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_recent_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posted_window_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_file_grant.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vantor_doc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vantor_view_doc.cpp)

list(APPEND ZV_SHELL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/doc_bases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/posted_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/frame_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/file_commands_test.cpp)
