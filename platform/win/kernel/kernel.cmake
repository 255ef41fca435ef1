# Sources of the kernel half.
set(ZV_WIN_KERNEL_DIR ${CMAKE_CURRENT_LIST_DIR})
target_sources(zv_winkernel PRIVATE
  ${ZV_WIN_KERNEL_DIR}/byte_scan.cpp
  ${ZV_WIN_KERNEL_DIR}/codepage.cpp
  ${ZV_WIN_KERNEL_DIR}/cursor_resource.cpp
  ${ZV_WIN_KERNEL_DIR}/dialog_template.cpp
  ${ZV_WIN_KERNEL_DIR}/file_names.cpp
  ${ZV_WIN_KERNEL_DIR}/files.cpp
  ${ZV_WIN_KERNEL_DIR}/global_memory.cpp
  ${ZV_WIN_KERNEL_DIR}/metafile_reader.cpp
  ${ZV_WIN_KERNEL_DIR}/module.cpp
  ${ZV_WIN_KERNEL_DIR}/profile.cpp
  ${ZV_WIN_KERNEL_DIR}/resource_image.cpp
  ${ZV_WIN_KERNEL_DIR}/strings.cpp
  ${ZV_WIN_KERNEL_DIR}/system_facts.cpp
  ${ZV_WIN_KERNEL_DIR}/target_file.cpp
  ${ZV_WIN_KERNEL_DIR}/task.cpp)

list(APPEND ZV_WIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_byte_scan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_codepage_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_file_names_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_memory_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_cursor_resource_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_misc_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_module_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/kernel_profile_test.cpp)
