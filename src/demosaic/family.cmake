# The float divisions and products of VNG are single operations as written. The
# neighbourhood kernels gain from the wider scheduling of -O3 and from scheduling
# before register allocation with an eye on register pressure.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/demosaic/vng.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off;-O3;-fschedule-insns;-fsched-pressure")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/demosaic/bilinear.cpp PROPERTIES COMPILE_OPTIONS "-O3;-fschedule-insns;-fsched-pressure")
