# Typing into a form's fields: the edit-access document, its panorama and
# the edit field it moves over the fields.
target_sources(zv_entry PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/edit_access_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_access_panorama.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_into_view.cpp)

list(APPEND ZV_ENTRY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/edit_access_test.cpp)
