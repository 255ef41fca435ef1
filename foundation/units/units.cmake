# Units of length: the unit the user sees, the display resolution, the
# conversions between inches, screen pixels and layout units with the text
# form of lengths, and the length, point and rectangle value classes.
target_sources(zv_foundation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/length_units.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lengths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_geometry.cpp)

list(APPEND ZV_FOUNDATION_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/length_units_test.cpp)
