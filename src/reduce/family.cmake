# Bit-depth reduction computes operation by operation in single precision: no
# contraction into fused multiply-adds.
target_compile_options(kvrcc_reduce PRIVATE -ffp-contract=off)
