# The persistence framework and object stream, the persistable value types,
# picture-fit settings and the font registry.
target_sources(zv_foundation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/persistent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stream_ref.cpp
    ${CMAKE_CURRENT_LIST_DIR}/object_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/object_stream_bytes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/value_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/persistent_metafile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/persistent_bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_fit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registered_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_ref.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_registry.cpp)

list(APPEND ZV_FOUNDATION_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/object_stream_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/value_types_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/font_registry_test.cpp)
