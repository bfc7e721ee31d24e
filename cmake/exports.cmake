# The export list: every src/<family>/exports*.def file, one exported name per line
# ('#' starts a comment). Everything that must agree with the list is generated
# from it here: the assembly entries and their slots, the linker version script,
# and the name tables used by the tests and benchmarks.
#
# A name may be followed by its implementation, a C++ expression naming the
# function that serves it (typically one instance of a template shared by many
# exports: `kvriFoo_8u_C3R  foo<u8, 3>`). Then q4_<name> is not written by hand:
# it is a constant pointer to that function, defined in the family by including
# the generated bind/<family>/<list>.inc where the expression's names are in
# scope, and the export's entry jumps through it. The pointer has the type of the
# public prototype, so an implementation of another signature fails to compile.

file(GLOB KVRCC_EXPORT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/exports*.def)
list(SORT KVRCC_EXPORT_FILES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KVRCC_EXPORT_FILES})

set(KVRCC_GEN_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${KVRCC_GEN_DIR})

set(KVRCC_EXPORTS "")
set(bound "")
foreach(f IN LISTS KVRCC_EXPORT_FILES)
  file(STRINGS ${f} lines)
  set(binds "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)([ \t]+(.+))?$")
      message(FATAL_ERROR "${f}: bad export name '${line}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(impl "${CMAKE_MATCH_3}")
    if(name IN_LIST KVRCC_EXPORTS)
      message(FATAL_ERROR "${f}: '${name}' is listed twice")
    endif()
    list(APPEND KVRCC_EXPORTS ${name})
    if(NOT impl STREQUAL "")
      list(APPEND bound ${name})
      string(APPEND binds "extern \"C\" __attribute__((visibility(\"hidden\"))) constinit decltype(q4_${name}) q4_${name} = ${impl};\n")
    endif()
  endforeach()
  if(NOT binds STREQUAL "")
    get_filename_component(dir ${f} DIRECTORY)
    get_filename_component(fam ${dir} NAME)
    get_filename_component(stem ${f} NAME_WE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/bind/${fam}/${stem}.inc
      CONTENT "// Generated from ${rel}: the implementation of each export listed with one.\n${binds}" @ONLY)
  endif()
endforeach()
list(LENGTH KVRCC_EXPORTS KVRCC_EXPORT_COUNT)
message(STATUS "kvrcc: ${KVRCC_EXPORT_COUNT} exported functions")

set(entries "# Generated from the export list. Each entry takes the address of its slot\n")
string(APPEND entries "# and jumps through it; arguments and stack are left untouched.\n\t.text\n")
set(slots "\n# The slot table: read-only once relocated (RELRO).\n\t.section .data.rel.ro,\"aw\"\n\t.p2align 3\n")
set(map "{\n  global:\n")
set(names "")
set(decls "")
set(xlist "// Generated from the export list: KVRCC_EXPORT(name) for every exported name.\n")
set(impls "// Generated from the export list: each implementation q4_<name> is declared\n")
string(APPEND impls "// with the type of its public prototype (a constant pointer of that type for an\n")
string(APPEND impls "// export listed with its implementation), so a definition whose signature\n")
string(APPEND impls "// drifts from the header fails to compile.\n#pragma once\n\n#include <kvrcc.h>\n\n")
string(APPEND impls "#ifdef __cplusplus\nextern \"C\" {\n#endif\n")
foreach(name IN LISTS KVRCC_EXPORTS)
  # A bound export's slot is its q4_ pointer, defined in the family.
  if(name IN_LIST bound)
    set(slot q4_${name})
  else()
    set(slot ${name}_arraddr)
    string(APPEND slots "\t.type ${slot}, @object\n\t.size ${slot}, 8\n${slot}:\n\t.quad q4_${name}\n")
  endif()
  string(APPEND entries "\t.globl ${name}\n\t.type ${name}, @function\n\t.p2align 4\n${name}:\n")
  string(APPEND entries "\tleaq ${slot}(%rip), %r11\n\tjmp *(%r11)\n\t.size ${name}, .-${name}\n")
  string(APPEND map "    ${name};\n")
  string(APPEND names "    \"${name}\",\n")
  string(APPEND decls "    (void (*)(void))&${name},\n")
  string(APPEND xlist "KVRCC_EXPORT(${name})\n")
  if(name IN_LIST bound)
    string(APPEND impls "__attribute__((visibility(\"hidden\"))) extern __typeof__(${name})* const q4_${name};\n")
  else()
    string(APPEND impls "__attribute__((visibility(\"hidden\"))) __typeof__(${name}) q4_${name};\n")
  endif()
endforeach()
string(APPEND impls "#ifdef __cplusplus\n}\n#endif\n")
string(APPEND map "  local:\n    *;\n};\n")
string(APPEND slots "\t.section .note.GNU-stack,\"\",@progbits\n")

file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/entries.S CONTENT "${entries}${slots}" @ONLY)
file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/kvrccq4.map CONTENT "${map}" @ONLY)
file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/export_names.inc CONTENT "${names}" @ONLY)
file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/export_decls.inc CONTENT "${decls}" @ONLY)
file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/kvrcc_impl.h CONTENT "${impls}" @ONLY)
file(CONFIGURE OUTPUT ${KVRCC_GEN_DIR}/export_list.inc CONTENT "${xlist}" @ONLY)
