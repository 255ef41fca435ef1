# The application object with its registry, the main frame, the status bar
# and the control factory.
target_sources(zv_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/front_end_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vantor_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/control_factory.cpp)

list(APPEND ZV_SHELL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/app_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/front_end_registry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/status_bar_test.cpp)
