# The browser build, configured through Emscripten (scripts/web.sh, or the
# "web" preset under emcmake). Emscripten links its own GL (WebGL 2) and GLUT
# into every program, so the targets that the folders link stand for nothing;
# the tests, the tools, the fixed-function viewer and the install rules stay
# native.
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(OpenGL::GLU INTERFACE IMPORTED)
add_library(GLUT::GLUT INTERFACE IMPORTED)
set(UVSPHERE_TESTS OFF CACHE BOOL "The tests are native" FORCE)
set(UVSPHERE_BENCH OFF CACHE BOOL "The benchmarks are native" FORCE)
set(UVSPHERE_FUZZ OFF CACHE BOOL "Fuzzing is native" FORCE)
