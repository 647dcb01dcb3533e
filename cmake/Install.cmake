# `cmake --install` puts the exchange library in place as the CMake package rq62 for
# other external-transform commands:
#   find_package(rq62 CONFIG REQUIRED)
#   target_link_libraries(mycmd PRIVATE rq62::exchange)
# Headers go below include/rq62 with their folders, so that the same include lines
# work installed as in this tree ("exchange/JwwGaibu.h").
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RQ62_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/rq62)
install(TARGETS rq62exchange rq62util rq62platform EXPORT rq62Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rq62)
install(EXPORT rq62Targets NAMESPACE rq62:: DESTINATION ${RQ62_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/rq62Config.cmake.in
  ${PROJECT_BINARY_DIR}/rq62Config.cmake INSTALL_DESTINATION ${RQ62_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/rq62ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/rq62Config.cmake ${PROJECT_BINARY_DIR}/rq62ConfigVersion.cmake
  DESTINATION ${RQ62_PACKAGE_DIR})
