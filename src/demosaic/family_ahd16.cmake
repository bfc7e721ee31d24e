# The AHD row pipeline gains from the wider scheduling of -O3.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/demosaic/ahd16.cpp PROPERTIES COMPILE_OPTIONS "-O3")
