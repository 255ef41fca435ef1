# The menu table with its menu definition, and the command line.
target_sources(zv_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/menu_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp)

list(APPEND ZV_SHELL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/menu_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/menu_definition_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/command_line_test.cpp)
