# Installing tavix: the static libraries, include/tavix.h, the resource
# compiler and lister, the virtual machine's headers for application tests,
# a CMake package (find_package(tavix): tavix::tavix, tavix::testing,
# tavix::rc, tavix::reslist and tavix_add_resources()) and tavix.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAVIX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tavix)

install(TARGETS tavix tavix_formats tavix_testing_api tavix-rc tavix-reslist
        EXPORT tavixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/tavix.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The testing header and the platform headers it stands on; they keep their
# relative paths below include/tavix.
install(FILES ${PROJECT_SOURCE_DIR}/include/tavix/testing.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavix)
install(FILES ${PROJECT_SOURCE_DIR}/platform/machine.h ${PROJECT_SOURCE_DIR}/platform/posix_dos.h
              ${PROJECT_SOURCE_DIR}/platform/dos_names.h
              ${PROJECT_SOURCE_DIR}/platform/virtual_machine.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavix/platform)

install(EXPORT tavixTargets NAMESPACE tavix:: DESTINATION ${TAVIX_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tavixConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/tavixConfig.cmake
                              INSTALL_DESTINATION ${TAVIX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tavixConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tavixConfig.cmake
              ${PROJECT_BINARY_DIR}/tavixConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/TavixResources.cmake
        DESTINATION ${TAVIX_CMAKE_DIR})

# pkg-config: the libraries are static, so Libs names everything a link
# needs, the C++ run-time included (a C program links with cc).
# tavix-testing.pc adds the virtual machine's headers for a program's tests.
file(RELATIVE_PATH TAVIX_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
foreach(pc tavix tavix-testing)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
