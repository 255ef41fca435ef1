# Key names and key-code mapping.
target_sources(zv_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp)
list(APPEND ZV_WIN_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/user_keyboard_test.cpp)
