# Gray and YCoCg: float results follow the written operation order and the
# caller's rounding mode, so no contraction and no folding under an assumed mode.
file(GLOB _gray_float_src ${CMAKE_CURRENT_SOURCE_DIR}/gray_twist/gray*.cpp)
set_source_files_properties(${_gray_float_src} TARGET_DIRECTORY kvrcc_gray_twist
  PROPERTIES COMPILE_OPTIONS "-ffp-contract=off;-frounding-math")
