# The layout collections: the stored forms, reports and labels of the open
# database as the entries of an owner-drawn list.
target_sources(zv_layout PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/layout_collection.cpp)

list(APPEND ZV_LAYOUT_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/layout_collection_test.cpp)
