# The model kernels evaluate float expressions in the documented order: no fused
# multiply-add contraction anywhere in the family.
target_compile_options(kvrcc_models PRIVATE -ffp-contract=off)
