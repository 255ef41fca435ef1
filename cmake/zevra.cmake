# Helpers shared by every directory of the tree.

# zv_test(<name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary for a directory, run through the test kit's main (private
# HOME, XDG directories and TMPDIR per process), registered with ctest test by test.
function(zv_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_testkit_main GTest::gtest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES LABELS "${ARG_LABEL}"
               ENVIRONMENT "ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZV_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# zv_deliverable_library(<target> <output name> <sources...>)
# A shared library that is a deliverable of its own: named as the platform's
# module rule expects (virmem.so for "VIRMEM.dll"), with no "lib" prefix.
function(zv_deliverable_library target output)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output})
endfunction()

# zv_hidden_symbols(<target>)
# The target's symbols stay inside the library it is linked into: a filter
# library keeps its own copy (and state) of every helper it links, and shows
# only what it marks for export.
function(zv_hidden_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# zv_filter_core(<target> SOURCES <files...> LIBS <targets...>)
# The work of one filter library as a static library of hidden symbols, which
# the library and its tests link.
function(zv_filter_core target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  zv_hidden_symbols(${target})
endfunction()

# zv_filter_library(<target> <output> SOURCES <files...> RESOURCES <rc> LIBS <targets...>)
# A filter library (txtin.so for "TXTIN.dll"): a deliverable that exports only
# the names of the filter interface, resolves every symbol when it is linked,
# and carries its own resources, whose script may include the filters'
# filter_rc.h.
function(zv_filter_library target output)
  cmake_parse_arguments(ARG "" "RESOURCES" "SOURCES;LIBS" ${ARGN})
  zv_deliverable_library(${target} ${output} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  zv_hidden_symbols(${target})
  zv_link_no_undefined(${target})
  zv_add_resources(${target} ${ARG_RESOURCES} INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/filters/common
                   DEPENDS ${CMAKE_SOURCE_DIR}/filters/common/filter_rc.h)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/resources.cmake)

# zv_link_no_undefined(<target>)
# A shared library whose every symbol must resolve inside it or in what it
# links: a missing one fails the link instead of waiting for load time. Not in
# the fuzz build, whose sanitizer runtimes are linked into the programs only.
function(zv_link_no_undefined target)
  if(NOT ZV_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
