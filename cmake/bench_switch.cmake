# The benchmark's switch: one entry per exported name (from the export list read
# by exports.cmake) that jumps through the table kvb_switch_active points at, so
# the same benchmark call can run against this build of the library or against
# an earlier one loaded beside it (bench/switch.cpp fills the tables). The
# entries are hidden: they bind the benchmark's own calls and interpose on no
# other object. Entry i jumps through slot i, in the order of export_names.inc.
include_guard(GLOBAL)

set(KVRCC_BENCH_SWITCH ${CMAKE_CURRENT_BINARY_DIR}/switch_entries.S)
set(text "# Generated from the export list: entry i jumps through slot i of the active table.\n\t.text\n")
set(i 0)
foreach(name IN LISTS KVRCC_EXPORTS)
  math(EXPR off "${i} * 8")
  string(APPEND text "\t.globl ${name}\n\t.hidden ${name}\n\t.type ${name}, @function\n\t.p2align 4\n${name}:\n")
  string(APPEND text "\tmovq kvb_switch_active(%rip), %r11\n\tjmp *${off}(%r11)\n\t.size ${name}, .-${name}\n")
  math(EXPR i "${i} + 1")
endforeach()
string(APPEND text "\t.section .note.GNU-stack,\"\",@progbits\n")
file(CONFIGURE OUTPUT ${KVRCC_BENCH_SWITCH} CONTENT "${text}" @ONLY)
