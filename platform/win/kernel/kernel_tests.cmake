# Test fixtures of the kernel half: the test binary's own resources, and a
# small library with a start, an exit and resources, loaded by the naming rule.
set(ZV_WIN_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests)
zv_add_resources(platform_win_tests ${ZV_WIN_TESTS_DIR}/kernel_resources.rc)
target_compile_definitions(platform_win_tests PRIVATE
  ZV_KERNEL_TEST_RES="${CMAKE_CURRENT_BINARY_DIR}/platform_win_tests_resources/kernel_resources.res")

zv_deliverable_library(kerneltestmod kerneltestmod ${ZV_WIN_TESTS_DIR}/kernel_testmod.cpp)
zv_add_resources(kerneltestmod ${ZV_WIN_TESTS_DIR}/kernel_testmod.rc)
add_dependencies(platform_win_tests kerneltestmod)
