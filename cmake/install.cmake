include(CMakePackageConfigHelpers)

install(TARGETS kvrccq4 kvrcore EXPORT kvrccTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/kvrcc.h include/kvrcore.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/kvrcc DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT kvrccTargets NAMESPACE kvrcc:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kvrcc)
configure_package_config_file(cmake/kvrccConfig.cmake.in ${PROJECT_BINARY_DIR}/kvrccConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kvrcc)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kvrccConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kvrccConfig.cmake ${PROJECT_BINARY_DIR}/kvrccConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kvrcc)
configure_file(cmake/kvrcc.pc.in ${PROJECT_BINARY_DIR}/kvrcc.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kvrcc.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
