# `cmake --install` puts the package of cmake/Package.cmake under the prefix:
# the sphere mesh, mesh file and bitmap texture libraries, their headers and a
# package config, so that another project can write
#   find_package(UvSphere REQUIRED)
#   target_link_libraries(myprogram PRIVATE UvSphere::UvSphere)
# Headers go to include/uvsphere/, so that a program writes
# #include <uvsphere/Sphere.h> and a header of its own named Sphere.h or
# Texture.h cannot be taken for ours. The installed targets also keep
# include/uvsphere/ itself on the include path, so that programs written as
# #include "Sphere.h" still build. The headers include each other by quoted
# sibling names, which the compiler looks up beside the including header first.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(uvsphere_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/uvsphere)
set(uvsphere_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/UvSphere)

install(TARGETS uvsphere ${uvsphere_parts}
  EXPORT UvSphereTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${uvsphere_include_dir}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${uvsphere_include_dir})
install(EXPORT UvSphereTargets NAMESPACE UvSphere:: DESTINATION ${uvsphere_package_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/UvSphereConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfig.cmake
  INSTALL_DESTINATION ${uvsphere_package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfigVersion.cmake
  DESTINATION ${uvsphere_package_dir})
# The project's own doc folder, whatever project included GNUInstallDirs first
# (its CMAKE_INSTALL_DOCDIR names that project).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/uvsphere)
