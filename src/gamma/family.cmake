# The float gamma calls the vector power kernel.
target_link_libraries(kvrcc_gamma PUBLIC kvrcc_vmath)
# The float gamma and tone mapping compute in the documented operation order:
# no contraction into fused multiply-adds.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/gamma/gamma_float.cpp ${CMAKE_CURRENT_SOURCE_DIR}/gamma/tonemap.cpp
  PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
