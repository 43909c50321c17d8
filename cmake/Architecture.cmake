# The picture of targets and folders in docs/architecture.md comes from the
# build's own target graph (cmake --graphviz) and from the folder that defines
# each target, which uvsphere_write_target_folders lists once every folder has
# been added. cmake/ArchitectureGraph.cmake turns the two into the picture.

# Writes "<target> <folder>" lines, the folder relative to the top of the
# source tree ("." for the top itself), to FILE.
function(uvsphere_write_target_folders file)
  set(lines "")
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${directory})
    if(folder STREQUAL "")
      set(folder ".")
    endif()
    foreach(target IN LISTS targets)
      string(APPEND lines "${target} ${folder}\n")
    endforeach()
  endwhile()
  file(WRITE ${file} "${lines}")
endfunction()

# `cmake --build build --target refresh-architecture` redraws the picture from
# a scratch configure (tests, benchmarks and fuzzing off) in the build folder.
function(uvsphere_add_architecture_target)
  add_custom_target(refresh-architecture
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
            -DSCRATCH=${CMAKE_BINARY_DIR}/architecture -DGENERATOR=${CMAKE_GENERATOR}
            -DDOC=${PROJECT_SOURCE_DIR}/docs/architecture.md -DMODE=write
            -P ${PROJECT_SOURCE_DIR}/cmake/ArchitectureGraph.cmake
    COMMENT "Redrawing the target graph in docs/architecture.md"
    VERBATIM)
endfunction()
