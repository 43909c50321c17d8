# The libraries as a package, the same in this tree's build as installed
# (cmake/Install.cmake), so that a project that adds this tree with
# add_subdirectory or FetchContent, or finds the installed copy with
# find_package, writes the same
#   target_link_libraries(myprogram PRIVATE UvSphere::UvSphere)
#   #include <uvsphere/Sphere.h>
# UvSphere::UvSphere brings the Sphere class (geometry), its OBJ and PLY
# writers (meshfiles), the Bmp reader (image), createTexture (texture) and the
# headers that include GL and GLUT portably (gl_headers); the parts are also
# there as UvSphere::geometry and so on.

add_library(uvsphere INTERFACE)
target_link_libraries(uvsphere INTERFACE geometry meshfiles texture gl_headers)
set_target_properties(uvsphere PROPERTIES EXPORT_NAME UvSphere)
add_library(UvSphere::UvSphere ALIAS uvsphere)

set(uvsphere_parts geometry meshfiles image texture gl_headers)
foreach(part IN LISTS uvsphere_parts)
  add_library(UvSphere::${part} ALIAS ${part})
endforeach()

# Names of their own in a lib/ folder shared with other libraries:
# libuvsphere-geometry.a, ...
foreach(part geometry meshfiles image texture)
  set_target_properties(${part} PROPERTIES OUTPUT_NAME uvsphere-${part})
endforeach()

# The installed headers' folder form works in the build too: include/uvsphere/
# in the build folder holds one forwarding header per installed header, each
# including the source's own (not a copy, which would go stale), and its
# parent is on every part's include path.
set(uvsphere_forwarding_dir ${PROJECT_BINARY_DIR}/include)
foreach(part IN LISTS uvsphere_parts)
  get_target_property(headers ${part} PUBLIC_HEADER)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CONFIGURE OUTPUT ${uvsphere_forwarding_dir}/uvsphere/${name}
      CONTENT "#pragma once\n#include \"${header}\"\n" @ONLY)
  endforeach()
  target_include_directories(${part} INTERFACE $<BUILD_INTERFACE:${uvsphere_forwarding_dir}>)
endforeach()
