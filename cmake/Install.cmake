# `cmake --install` puts the sphere mesh and the bitmap texture libraries, their
# headers and a package config under the prefix, so that another project can
# write
#   find_package(UvSphere REQUIRED)
#   target_link_libraries(myprogram PRIVATE UvSphere::UvSphere)
# UvSphere::UvSphere brings the Sphere class (geometry), its OBJ and PLY
# writers (meshfiles), the Bmp reader (image), createTexture (texture) and the
# headers that include GL and GLUT portably (gl_headers); the parts are also
# there as UvSphere::geometry and so on.
# Headers go to include/uvsphere/, so that a program writes
# #include <uvsphere/Sphere.h> and a header of its own named Sphere.h or
# Texture.h cannot be taken for ours. The installed targets also keep
# include/uvsphere/ itself on the include path, so that programs written as
# #include "Sphere.h" still build. The headers include each other by quoted
# sibling names, which the compiler looks up beside the including header first.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_library(uvsphere INTERFACE)
target_link_libraries(uvsphere INTERFACE geometry meshfiles texture gl_headers)
set_target_properties(uvsphere PROPERTIES EXPORT_NAME UvSphere)
add_library(UvSphere::UvSphere ALIAS uvsphere)

# Inside this tree's build the installed headers' folder form works too, for
# the example: include/uvsphere/ in the build folder holds one forwarding
# header per installed header, each including the source's own (not a copy,
# which would go stale).
set(uvsphere_forwarding_dir ${PROJECT_BINARY_DIR}/include)
foreach(part geometry meshfiles image texture gl_headers)
  get_target_property(headers ${part} PUBLIC_HEADER)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CONFIGURE OUTPUT ${uvsphere_forwarding_dir}/uvsphere/${name}
      CONTENT "#pragma once\n#include \"${header}\"\n" @ONLY)
  endforeach()
endforeach()
target_include_directories(uvsphere INTERFACE $<BUILD_INTERFACE:${uvsphere_forwarding_dir}>)

# Names of their own in the prefix's lib/: libuvsphere-geometry.a, ...
foreach(part geometry meshfiles image texture)
  set_target_properties(${part} PROPERTIES OUTPUT_NAME uvsphere-${part})
endforeach()

set(uvsphere_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/uvsphere)
set(uvsphere_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/UvSphere)

install(TARGETS uvsphere geometry meshfiles image texture gl_headers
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
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
