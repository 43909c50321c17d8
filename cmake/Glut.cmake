# Gives GLUT::GLUT to every target that opens a window: freeglut on Linux and
# Windows, Apple's GLUT framework on macOS.
if(NOT WIN32)
  find_package(GLUT REQUIRED)
  return()
endif()

# A static freeglut must be told so at compile time (FREEGLUT_STATIC), and the
# system libraries it calls must come after it on the link line.
option(UVSPHERE_FREEGLUT_STATIC "Link freeglut's static library rather than its DLL" OFF)

# freeglut's own CMake package, as its build installs it, describes both of
# its libraries with everything a program needs to use them.
find_package(FreeGLUT CONFIG QUIET)
if(FreeGLUT_FOUND)
  if(TARGET FreeGLUT::freeglut_static AND (UVSPHERE_FREEGLUT_STATIC OR NOT TARGET FreeGLUT::freeglut))
    set(chosen_freeglut FreeGLUT::freeglut_static)
  elseif(TARGET FreeGLUT::freeglut)
    set(chosen_freeglut FreeGLUT::freeglut)
  else()
    message(FATAL_ERROR "freeglut's package at ${FreeGLUT_DIR} names neither of its libraries")
  endif()
  message(STATUS "freeglut: ${chosen_freeglut} from ${FreeGLUT_DIR}")
  add_library(GLUT::GLUT INTERFACE IMPORTED)
  target_link_libraries(GLUT::GLUT INTERFACE ${chosen_freeglut})
  return()
endif()

# Without that package, CMake's own search: it knows freeglut's DLL import
# library by name but neither the static library nor freeglut's header.
find_path(GLUT_INCLUDE_DIR NAMES GL/freeglut.h GL/glut.h)
if(UVSPHERE_FREEGLUT_STATIC)
  find_library(GLUT_glut_LIBRARY_RELEASE NAMES freeglut_static)
endif()
find_package(GLUT REQUIRED)
if(UVSPHERE_FREEGLUT_STATIC)
  set_property(TARGET GLUT::GLUT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC)
  set_property(TARGET GLUT::GLUT APPEND PROPERTY INTERFACE_LINK_LIBRARIES opengl32 winmm gdi32)
endif()
message(STATUS "freeglut: ${GLUT_glut_LIBRARY}")
