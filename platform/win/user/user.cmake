# Sources of the user half (windows, messages, controls, dialogs, menus,
# message boxes, clipboard) over Qt Widgets.
set(ZV_WIN_USER_DIR ${CMAKE_CURRENT_LIST_DIR})
target_sources(zv_win PRIVATE
  ${ZV_WIN_USER_DIR}/accelerators.cpp
  ${ZV_WIN_USER_DIR}/clipboard.cpp
  ${ZV_WIN_USER_DIR}/control.cpp
  ${ZV_WIN_USER_DIR}/dialog.cpp
  ${ZV_WIN_USER_DIR}/file_dialog.cpp
  ${ZV_WIN_USER_DIR}/font_dialog.cpp
  ${ZV_WIN_USER_DIR}/help.cpp
  ${ZV_WIN_USER_DIR}/menu.cpp
  ${ZV_WIN_USER_DIR}/menu_bar.cpp
  ${ZV_WIN_USER_DIR}/message_box.cpp
  ${ZV_WIN_USER_DIR}/message_queue.cpp
  ${ZV_WIN_USER_DIR}/misc.cpp
  ${ZV_WIN_USER_DIR}/modal_hook.cpp
  ${ZV_WIN_USER_DIR}/owner_draw.cpp
  ${ZV_WIN_USER_DIR}/paint.cpp
  ${ZV_WIN_USER_DIR}/process_windows.cpp
  ${ZV_WIN_USER_DIR}/popup_tracking.cpp
  ${ZV_WIN_USER_DIR}/print_dialog.cpp
  ${ZV_WIN_USER_DIR}/window.cpp
  ${ZV_WIN_USER_DIR}/window_system.cpp
  ${ZV_WIN_USER_DIR}/window_widgets.cpp)

# The templates of the common print dialogs the layer gives when a caller
# gives none.
zv_add_resources(zv_win ${ZV_WIN_USER_DIR}/common_dialogs.rc
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/win/dialog_ids.h ${ZV_WIN_USER_DIR}/print_setup_dialog.rc)

list(APPEND ZV_WIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_accelerator_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_list_box_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_list_choices_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_file_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_focus_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_font_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_menu_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_message_box_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_misc_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_owner_draw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_password_edit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_print_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/user_window_test.cpp)
list(APPEND ZV_WIN_TEST_LIBS zv_testkit Qt6::Widgets)
include(${ZV_WIN_USER_DIR}/keyboard.cmake)
