# The menu table with its menu definition, and the command line.
target_sources(zv_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/menu_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp)
# The menus write their shortcuts with the key-text helpers of the controls.
target_link_libraries(zv_shell PUBLIC zv_controls)

zv_test(shell_menu_tests LABEL shell
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/menu_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/menu_definition_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/command_line_test.cpp
  LIBS zv_shell zv_testkit)
# The definition's tests read the real resource library beside the binary.
add_dependencies(shell_menu_tests zvwinres)
