# The layout model's objects and their list.
target_sources(zv_layout PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/link_node.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_object.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_shapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_collection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_cursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/group_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_selection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_arrange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pasted_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_marker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/class_entries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_classes.cpp)

list(APPEND ZV_LAYOUT_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/link_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/list_operations_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/layout_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/list_fields_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/display_objects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/clipboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/drawing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/selection_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/text_editor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/form_services_test.cpp)
