# Regenerates the generated parts of docs/ into OUT and fails, naming every
# stale file, when the checked-in copies in DOCS differ from them.
# Usage: cmake -DTOOL=<spherediagram> -DDOCS=<docs dir> -DOUT=<scratch dir> -P CheckDocsFresh.cmake
# A cross-built tool runs under -DEMULATOR=<command> (a list, e.g. Wine's).
foreach(variable TOOL DOCS OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckDocsFresh.cmake needs -D${variable}=...")
  endif()
endforeach()

# The pictures, and every page, which may quote figures of the tool's.
file(GLOB pages RELATIVE "${DOCS}" "${DOCS}/*.md")
set(generated smooth-mesh.svg faceted-mesh.svg ${pages})
set(refresh_command "scripts/dev docs figures   (or: cmake --build build --target refresh-docs)")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# The pages are refreshed in copies, so the checked-in ones are never touched.
foreach(page IN LISTS pages)
  file(COPY "${DOCS}/${page}" DESTINATION "${OUT}")
endforeach()

execute_process(COMMAND ${EMULATOR} "${TOOL}" "${OUT}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "spherediagram failed (${status}):\n${output}${errors}")
endif()

set(stale "")
foreach(name IN LISTS generated)
  if(NOT EXISTS "${DOCS}/${name}")
    list(APPEND stale "docs/${name} is missing")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DOCS}/${name}" "${OUT}/${name}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale "docs/${name} differs from what the code generates now")
  endif()
endforeach()

if(stale)
  list(JOIN stale "\n  " stale_lines)
  message(FATAL_ERROR
    "Generated documentation is out of date:\n  ${stale_lines}\n"
    "Fresh copies are in ${OUT}.\n"
    "Refresh the checked-in files with:\n  ${refresh_command}\n"
    "then review and commit docs/.")
endif()
message(STATUS "docs/ is in step with the code: ${generated}")
