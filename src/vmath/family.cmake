# Vector math: every operation order is the result. No contraction into fused
# multiply-adds, and no arithmetic moved across the floating-point environment
# changes of the kernel frame.
target_compile_options(kvrcc_vmath PRIVATE -ffp-contract=off -frounding-math)
