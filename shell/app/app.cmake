# The application object, the main frame, the status bar and the control
# factory; the program zvwin.
target_sources(zv_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/vantor_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/control_factory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module_table.cpp)

add_executable(zvwin ${CMAKE_CURRENT_LIST_DIR}/winmain.cpp)
target_link_libraries(zvwin PRIVATE zv_engine zv_shell zv_ostrel zv_virmem zv_win)
# Loaded at run time: the resource library beside the program.
add_dependencies(zvwin zvwinres)

list(APPEND ZV_SHELL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/app_test.cpp)
