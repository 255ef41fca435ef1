# The class library's visual half: application and loop, event handlers,
# directors, documents, windows, panes, panoramas, controls, dialogs and the
# drawing classes. Written over the Windows layer; no Qt here.
set(ZV_OSTREL_VISUAL_DIR ${CMAKE_CURRENT_LIST_DIR})
target_sources(zv_ostrel PRIVATE
  ${ZV_OSTREL_VISUAL_DIR}/application.cpp
  ${ZV_OSTREL_VISUAL_DIR}/bitmap.cpp
  ${ZV_OSTREL_VISUAL_DIR}/box.cpp
  ${ZV_OSTREL_VISUAL_DIR}/brush.cpp
  ${ZV_OSTREL_VISUAL_DIR}/button.cpp
  ${ZV_OSTREL_VISUAL_DIR}/button_group.cpp
  ${ZV_OSTREL_VISUAL_DIR}/cell_bitmap.cpp
  ${ZV_OSTREL_VISUAL_DIR}/clipboard_document.cpp
  ${ZV_OSTREL_VISUAL_DIR}/color.cpp
  ${ZV_OSTREL_VISUAL_DIR}/combo_box.cpp
  ${ZV_OSTREL_VISUAL_DIR}/command.cpp
  ${ZV_OSTREL_VISUAL_DIR}/control.cpp
  ${ZV_OSTREL_VISUAL_DIR}/control_params.cpp
  ${ZV_OSTREL_VISUAL_DIR}/cursor.cpp
  ${ZV_OSTREL_VISUAL_DIR}/dialog.cpp
  ${ZV_OSTREL_VISUAL_DIR}/dialog_template_item.cpp
  ${ZV_OSTREL_VISUAL_DIR}/template_pane.cpp
  ${ZV_OSTREL_VISUAL_DIR}/director.cpp
  ${ZV_OSTREL_VISUAL_DIR}/document.cpp
  ${ZV_OSTREL_VISUAL_DIR}/draw_context.cpp
  ${ZV_OSTREL_VISUAL_DIR}/draw_tool.cpp
  ${ZV_OSTREL_VISUAL_DIR}/edit_text.cpp
  ${ZV_OSTREL_VISUAL_DIR}/event_handler.cpp
  ${ZV_OSTREL_VISUAL_DIR}/file_dialog.cpp
  ${ZV_OSTREL_VISUAL_DIR}/font.cpp
  ${ZV_OSTREL_VISUAL_DIR}/font_dialog.cpp
  ${ZV_OSTREL_VISUAL_DIR}/grid_pane.cpp
  ${ZV_OSTREL_VISUAL_DIR}/header_helper.cpp
  ${ZV_OSTREL_VISUAL_DIR}/icon.cpp
  ${ZV_OSTREL_VISUAL_DIR}/group_box.cpp
  ${ZV_OSTREL_VISUAL_DIR}/list_box.cpp
  ${ZV_OSTREL_VISUAL_DIR}/list_box_loader.cpp
  ${ZV_OSTREL_VISUAL_DIR}/list_item_helper.cpp
  ${ZV_OSTREL_VISUAL_DIR}/menu.cpp
  ${ZV_OSTREL_VISUAL_DIR}/painter.cpp
  ${ZV_OSTREL_VISUAL_DIR}/palette.cpp
  ${ZV_OSTREL_VISUAL_DIR}/pane.cpp
  ${ZV_OSTREL_VISUAL_DIR}/panorama.cpp
  ${ZV_OSTREL_VISUAL_DIR}/pen.cpp
  ${ZV_OSTREL_VISUAL_DIR}/picture.cpp
  ${ZV_OSTREL_VISUAL_DIR}/picture_recorder.cpp
  ${ZV_OSTREL_VISUAL_DIR}/popup_pane.cpp
  ${ZV_OSTREL_VISUAL_DIR}/print_settings.cpp
  ${ZV_OSTREL_VISUAL_DIR}/printer.cpp
  ${ZV_OSTREL_VISUAL_DIR}/region.cpp
  ${ZV_OSTREL_VISUAL_DIR}/selector.cpp
  ${ZV_OSTREL_VISUAL_DIR}/static_text.cpp
  ${ZV_OSTREL_VISUAL_DIR}/status_dialog.cpp
  ${ZV_OSTREL_VISUAL_DIR}/text_panorama.cpp
  ${ZV_OSTREL_VISUAL_DIR}/timer.cpp
  ${ZV_OSTREL_VISUAL_DIR}/tool_selection.cpp
  ${ZV_OSTREL_VISUAL_DIR}/tool_window.cpp
  ${ZV_OSTREL_VISUAL_DIR}/view_loop.cpp
  ${ZV_OSTREL_VISUAL_DIR}/view_pane.cpp
  ${ZV_OSTREL_VISUAL_DIR}/visual.cpp
  ${ZV_OSTREL_VISUAL_DIR}/window.cpp)

zv_test(ostrel_visual_tests LABEL ostrel
  SOURCES
    ${ZV_OSTREL_VISUAL_DIR}/tests/application_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/control_params_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/dialog_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/file_dialog_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/owner_draw_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/painter_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/pane_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/picture_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/printer_test.cpp
    ${ZV_OSTREL_VISUAL_DIR}/tests/region_test.cpp
  LIBS zv_ostrel zv_testkit)
set(ZV_OSTREL_VISUAL_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/visual_tests_generated)
zv_control_params(ZV_OSTREL_VISUAL_PARAMS ${ZV_OSTREL_VISUAL_GENERATED}
  ${ZV_OSTREL_VISUAL_DIR}/tests/data/visual_tests.params)
zv_add_resources(ostrel_visual_tests ${ZV_OSTREL_VISUAL_DIR}/tests/data/visual_tests.rc
  INCLUDE_DIRS ${ZV_OSTREL_VISUAL_GENERATED}
  DEPENDS ${ZV_OSTREL_VISUAL_PARAMS})

