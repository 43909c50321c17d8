# Draws the build's target graph as a Mermaid flowchart, one box per folder,
# between the markers of docs/architecture.md.
#   cmake -DSOURCE=<top of the tree> -DSCRATCH=<scratch build folder>
#         -DDOC=<docs/architecture.md> -DMODE=write|check [-DGENERATOR=<name>]
#         -P cmake/ArchitectureGraph.cmake
# It configures SOURCE into SCRATCH with tests, benchmarks and fuzzing off and
# asks for the graph with --graphviz, leaving out libraries from outside the
# tree (GL, GLU, GLUT, X11, libepoxy). MODE=write puts the picture into DOC;
# MODE=check fails, naming the refresh command, when DOC holds another
# picture, and leaves the fresh page beside the scratch folder.
foreach(variable SOURCE SCRATCH DOC MODE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ArchitectureGraph.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT MODE MATCHES "^(write|check)$")
  message(FATAL_ERROR "ArchitectureGraph.cmake: MODE is write or check, not '${MODE}'")
endif()

set(begin_marker "<!-- target graph: begin -->")
set(end_marker "<!-- target graph: end -->")
set(refresh_command "cmake --build build --target refresh-architecture   (or refresh-docs)")

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(WRITE "${SCRATCH}/CMakeGraphVizOptions.cmake"
  "set(GRAPHVIZ_EXTERNAL_LIBS FALSE)\n"
  "set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\n"
  "set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
set(generator_option "")
if(GENERATOR)
  set(generator_option -G "${GENERATOR}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" ${generator_option}
          -DUVSPHERE_TESTS=OFF -DUVSPHERE_BENCH=OFF -DUVSPHERE_FUZZ=OFF
          "--graphviz=${SCRATCH}/targets.dot"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring ${SOURCE} for its target graph failed (${status}):\n"
                      "${output}${errors}")
endif()

# "<target> <folder>" per line, written by the configure (cmake/Architecture.cmake).
file(STRINGS "${SCRATCH}/target-folders.txt" folder_lines)
foreach(line IN LISTS folder_lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 target)
  list(GET fields 1 folder)
  set(folder_of_${target} "${folder}")
endforeach()

# Mermaid ids: letters, digits and underscores only.
function(mermaid_id text out)
  string(MAKE_C_IDENTIFIER "${text}" id)
  set(${out} "t_${id}" PARENT_SCOPE)
endfunction()

file(STRINGS "${SCRATCH}/targets.dot" dot_lines)
set(folders "")
set(edges "")
foreach(line IN LISTS dot_lines)
  if(line MATCHES "^ *\"node[0-9]+\" \\[ label = \"([^\"\\\\]+)[^\"]*\", shape = ([a-z]+) \\];$")
    set(target "${CMAKE_MATCH_1}")
    set(shape "${CMAKE_MATCH_2}")
    if(NOT DEFINED folder_of_${target})
      message(FATAL_ERROR "the graph names ${target}, which no folder of ${SOURCE} defines")
    endif()
    set(folder "${folder_of_${target}}")
    list(APPEND folders "${folder}")
    mermaid_id("${target}" id)
    # Programs as rounded boxes, libraries as plain ones.
    if(shape STREQUAL "egg")
      list(APPEND nodes_in_${folder} "${id}([\"${target}\"])")
    else()
      list(APPEND nodes_in_${folder} "${id}[\"${target}\"]")
    endif()
  elseif(line MATCHES "^ *\"node[0-9]+\" -> \"node[0-9]+\" .*// ([^ ]+) -> ([^ ]+)$")
    mermaid_id("${CMAKE_MATCH_1}" from)
    mermaid_id("${CMAKE_MATCH_2}" to)
    list(APPEND edges "  ${from} --> ${to}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REMOVE_DUPLICATES edges)
list(SORT edges)

set(picture "```mermaid\nflowchart TD\n")
foreach(folder IN LISTS folders)
  if(folder STREQUAL ".")
    set(title "top level: the installed package")
  else()
    set(title "${folder}/")
  endif()
  mermaid_id("${folder}" folder_id)
  string(APPEND picture "  subgraph f${folder_id}[\"${title}\"]\n")
  list(SORT nodes_in_${folder})
  foreach(node IN LISTS nodes_in_${folder})
    string(APPEND picture "    ${node}\n")
  endforeach()
  string(APPEND picture "  end\n")
endforeach()
list(JOIN edges "\n" edge_text)
string(APPEND picture "${edge_text}\n```\n")

file(READ "${DOC}" page)
string(FIND "${page}" "${begin_marker}\n" begin_at)
string(FIND "${page}" "${end_marker}" end_at)
if(begin_at EQUAL -1 OR end_at EQUAL -1 OR end_at LESS begin_at)
  message(FATAL_ERROR "${DOC} needs the lines ${begin_marker} and ${end_marker}, in that order")
endif()
string(LENGTH "${begin_marker}\n" marker_length)
math(EXPR inside_at "${begin_at} + ${marker_length}")
string(SUBSTRING "${page}" 0 ${inside_at} head)
string(SUBSTRING "${page}" ${end_at} -1 tail)
set(fresh_page "${head}${picture}${tail}")

if(MODE STREQUAL "write")
  if(NOT fresh_page STREQUAL page)
    file(WRITE "${DOC}" "${fresh_page}")
    message(STATUS "${DOC}: target graph redrawn")
  else()
    message(STATUS "${DOC}: target graph already current")
  endif()
  return()
endif()

if(NOT fresh_page STREQUAL page)
  set(fresh_copy "${SCRATCH}.md")
  file(WRITE "${fresh_copy}" "${fresh_page}")
  message(FATAL_ERROR "${DOC}: the target graph differs from the build's own.\n"
                      "The page with the current graph is ${fresh_copy}.\n"
                      "Refresh it with:\n  ${refresh_command}\nthen review and commit docs/.")
endif()
message(STATUS "${DOC}: the target graph matches the build's")
