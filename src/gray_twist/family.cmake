# Colour twist: the float arithmetic is exact in the documented operation order,
# so no contraction into fused multiply-adds, and no assumption about the
# rounding mode (the float forms follow the caller's, the integer forms set it).
file(GLOB _twist_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gray_twist/twist*.cpp)
set_source_files_properties(${_twist_src} PROPERTIES COMPILE_OPTIONS "-ffp-contract=off;-frounding-math")
