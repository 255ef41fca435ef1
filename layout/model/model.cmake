# The layout model's objects and their list.
target_sources(zv_layout PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/link_node.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_object.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/group_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_selection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_arrange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_marker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/class_entries.cpp)

list(APPEND ZV_LAYOUT_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/link_list_test.cpp)
