# The owner-drawn list boxes, their entries and the list-item helper.
target_sources(zv_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/owner_draw_object.cpp
    ${CMAKE_CURRENT_LIST_DIR}/owner_draw_list_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/owner_draw_bitmap_list_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lb_item_helper.cpp)
list(APPEND ZV_CONTROLS_OWN_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/lists_test.cpp)
