# The foundation's core: exception classes and guards, the central error reporter,
# message boxes, the base dialog and the progress dialog, the INI file and
# wait cursor, and the preferences with the default password in the
# credential store.
target_sources(zv_foundation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/app_resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/base_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buffer_guard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/credential_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/error_reporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fatal_exception.cpp
    ${CMAKE_CURRENT_LIST_DIR}/global_block.cpp
    ${CMAKE_CURRENT_LIST_DIR}/global_lock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ini_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_exception.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preferences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminate_exception.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wait_cursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_dc.cpp)

# A small library whose texts let the reporter's tests see which message was shown.
zv_deliverable_library(zv_foundation_testtexts foundationtesttexts
    ${CMAKE_CURRENT_LIST_DIR}/tests/data/reporter_texts.cpp)
target_link_libraries(zv_foundation_testtexts PRIVATE zv_win)
zv_add_resources(zv_foundation_testtexts ${CMAKE_CURRENT_LIST_DIR}/tests/data/reporter_texts.rc)

list(APPEND ZV_FOUNDATION_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/foundation_test_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/guards_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/error_reporter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/message_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/wait_cursor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ini_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/preferences_test.cpp)
