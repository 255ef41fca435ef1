# Compiled resources: resource scripts in .rc syntax become a .res image at
# build time, embedded in the module and registered with the Windows layer at
# load time, so that the module's own instance finds them (LoadString,
# FindResource).

find_program(ZV_WINDRES NAMES llvm-windres-14 llvm-windres REQUIRED)
# The resource compiler preprocesses scripts by running "clang" from the path.
find_program(ZV_RC_PREPROCESSOR NAMES clang REQUIRED)

# zv_add_resources(<target> <file.rc> [INCLUDE_DIRS <dirs...>] [DEPENDS <files...>])
# Call it in the directory that defines <target> (an executable or a shared
# library). The script is read as code page 1252 and preprocessed (#include,
# #define) with its own directory, the repository root and INCLUDE_DIRS on the
# include path ('#include "platform/win/rc_styles.h"' for the style names);
# list in DEPENDS the files it includes, so that a change rebuilds the image.
function(zv_add_resources target rc)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_filename_component(rc_path ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc_path} DIRECTORY)
  get_filename_component(rc_name ${rc_path} NAME_WE)
  string(MAKE_C_IDENTIFIER "${target}_${rc_name}" id)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(res ${out_dir}/${rc_name}.res)

  set(include_args --include-dir=${rc_dir} --include-dir=${PROJECT_SOURCE_DIR})
  foreach(dir IN LISTS ARG_INCLUDE_DIRS)
    get_filename_component(dir_path ${dir} ABSOLUTE)
    list(APPEND include_args --include-dir=${dir_path})
  endforeach()

  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${ZV_WINDRES} --codepage=1252 ${include_args}
            --input=${rc_path} --input-format=rc --output=${res} --output-format=res
    DEPENDS ${rc_path} ${ARG_DEPENDS} ${PROJECT_SOURCE_DIR}/platform/win/rc_styles.h
    COMMENT "Compiling resources ${rc_name}.rc for ${target}"
    VERBATIM)

  set(asm ${out_dir}/${rc_name}_image.S)
  file(WRITE ${asm}.in
"# The compiled resource image of ${target}, as read-only data of the module.
    .section .rodata.zv_resources,\"a\",@progbits
    .balign 16
    .globl zv_res_${id}_begin
    .hidden zv_res_${id}_begin
    .type zv_res_${id}_begin, @object
zv_res_${id}_begin:
    .incbin \"${res}\"
    .globl zv_res_${id}_end
    .hidden zv_res_${id}_end
zv_res_${id}_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
  configure_file(${asm}.in ${asm} COPYONLY)

  set(cpp ${out_dir}/${rc_name}_register.cpp)
  file(WRITE ${cpp}.in
"// Registers the compiled resource image of ${target} while the module loads.
#include \"platform/win/kernel.h\"

extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char zv_res_${id}_begin[];
extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char zv_res_${id}_end[];

namespace {
struct ResourceRegistration {
    ResourceRegistration() {
        win::RegisterModuleResources(zv_res_${id}_begin,
                                     static_cast<std::size_t>(zv_res_${id}_end - zv_res_${id}_begin));
    }
    ~ResourceRegistration() { win::UnregisterModuleResources(zv_res_${id}_begin); }
};
const ResourceRegistration registration;
} // namespace
")
  configure_file(${cpp}.in ${cpp} COPYONLY)

  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res} LANGUAGE ASM)
  target_sources(${target} PRIVATE ${asm} ${cpp} ${res})
  target_link_libraries(${target} PRIVATE zv_winkernel)
endfunction()

# zv_control_params(<outvar> <out_dir> <source.params>...)
# Generates the bytes of a dialog's CTLPARAMS resource, NAME.ctlparams in
# <out_dir>, from each readable source NAME.params with
# resources/gen_control_params.py; <outvar> gets the files made, for the
# DEPENDS of zv_add_resources (give <out_dir> as one of its INCLUDE_DIRS).
function(zv_control_params outvar out_dir)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(generator ${PROJECT_SOURCE_DIR}/resources/gen_control_params.py)
  set(shared ${PROJECT_SOURCE_DIR}/resources/generator_io.py)
  set(outputs "")
  foreach(source IN LISTS ARGN)
    get_filename_component(source_path ${source} ABSOLUTE)
    get_filename_component(name ${source_path} NAME_WE)
    set(output ${out_dir}/${name}.ctlparams)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${Python3_EXECUTABLE} ${generator} ${source_path} ${output}
      DEPENDS ${generator} ${shared} ${source_path}
      COMMENT "Generating the control parameters ${name}.ctlparams"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  set(${outvar} ${outputs} PARENT_SCOPE)
endfunction()
