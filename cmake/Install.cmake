# `cmake --install` puts the sphere mesh and the bitmap texture libraries, their
# headers and a package config under the prefix, so that another project can
# write
#   find_package(UvSphere REQUIRED)
#   target_link_libraries(myprogram PRIVATE UvSphere::UvSphere)
# UvSphere::UvSphere brings the Sphere class (geometry), the Bmp reader (image),
# createTexture (texture) and the headers that include GL and GLUT portably
# (gl_headers); the parts are also there as UvSphere::geometry and so on.
# Headers go to include/uvsphere/, which the targets put on the include path,
# so a program writes #include "Sphere.h" whether it is built inside this tree
# or against the installed package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_library(uvsphere INTERFACE)
target_link_libraries(uvsphere INTERFACE geometry texture gl_headers)
set_target_properties(uvsphere PROPERTIES EXPORT_NAME UvSphere)
add_library(UvSphere::UvSphere ALIAS uvsphere)

# Names of their own in the prefix's lib/: libuvsphere-geometry.a, ...
foreach(part geometry image texture)
  set_target_properties(${part} PROPERTIES OUTPUT_NAME uvsphere-${part})
endforeach()

set(uvsphere_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/uvsphere)
set(uvsphere_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/UvSphere)

install(TARGETS uvsphere geometry image texture gl_headers
  EXPORT UvSphereTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${uvsphere_include_dir}
  INCLUDES DESTINATION ${uvsphere_include_dir})
install(EXPORT UvSphereTargets NAMESPACE UvSphere:: DESTINATION ${uvsphere_package_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/UvSphereConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfig.cmake
  INSTALL_DESTINATION ${uvsphere_package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/UvSphereConfigVersion.cmake
  DESTINATION ${uvsphere_package_dir})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
