# The v210 colour forms evaluate every pixel in single precision in one fixed order
# of multiplications and additions: no contraction into fused multiply-adds.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/packed422/v210.cpp PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
