# The 8-bit AHD row pipeline gains from the wider scheduling of -O3 and from
# scheduling before register allocation with an eye on register pressure.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/demosaic/ahd8.cpp ${CMAKE_CURRENT_SOURCE_DIR}/demosaic/ahd8_kernels.cpp PROPERTIES COMPILE_OPTIONS "-O3;-fschedule-insns;-fsched-pressure")
