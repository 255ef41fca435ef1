# The thermometer and the barber pole of the progress dialogs.
target_sources(zv_controls PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/thermometer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/barber_pole.cpp)
list(APPEND ZV_CONTROLS_OWN_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/progress_test.cpp)
