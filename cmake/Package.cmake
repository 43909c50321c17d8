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
  # The headers use C++17 (inline variables), so whoever includes them does.
  target_compile_features(${part} INTERFACE cxx_std_17)
endforeach()

# Names of their own in a lib/ folder shared with other libraries:
# libuvsphere-geometry.a, ...
foreach(part geometry meshfiles image texture)
  set_target_properties(${part} PROPERTIES OUTPUT_NAME uvsphere-${part})
endforeach()

# include/uvsphere/ in the build folder holds every installed header side by
# side, as the installed package lays them out, each a link to the source's
# own file; where no link can be made (Windows without the right to make
# them), a copy, which configure_file makes again whenever the source changes.
# Side by side matters: the headers include each other by quoted sibling
# names, which the compiler looks up beside the including header first, so
# that a program's own Bmp.h or Sphere.h is never taken for ours. The folder's
# parent is on every part's include path for <uvsphere/...>; the old form,
# #include "Sphere.h", finds the sources' folders.
set(uvsphere_build_include_dir ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${uvsphere_build_include_dir}/uvsphere)
foreach(part IN LISTS uvsphere_parts)
  get_target_property(headers ${part} PUBLIC_HEADER)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    set(in_package ${uvsphere_build_include_dir}/uvsphere/${name})
    file(CREATE_LINK ${header} ${in_package} RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
      file(REMOVE ${in_package})  # never a copy written through an old link
      configure_file(${header} ${in_package} COPYONLY)
    endif()
  endforeach()
  target_include_directories(${part} INTERFACE $<BUILD_INTERFACE:${uvsphere_build_include_dir}>)
endforeach()
