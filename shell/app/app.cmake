# The application object with its registry, the main frame, the status bar
# and the control factory.
target_sources(zv_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/front_end_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vantor_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/control_factory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/prefs_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/prefs_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_prefs_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_prefs_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db_prefs_page.cpp)

list(APPEND ZV_SHELL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/app_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/control_gallery_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/tool_pane_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/front_end_registry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/status_bar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/prefs_dialog_test.cpp)

# The dialog of one control of each class that the control factory's tests
# build, with its control parameters.
zv_control_params(ZV_GALLERY_PARAMS ${CMAKE_CURRENT_BINARY_DIR}/gallery
    ${CMAKE_CURRENT_LIST_DIR}/tests/data/control_gallery.params)
set(ZV_GALLERY_RC ${CMAKE_CURRENT_LIST_DIR}/tests/data/control_gallery.rc)
set(ZV_GALLERY_DIR ${CMAKE_CURRENT_BINARY_DIR}/gallery)
