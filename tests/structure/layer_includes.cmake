# Fails when a file under src/ includes a project header its layer may not include: the folders of src/
# are layers, each including only itself and the layers listed for it below, so no folder depends on one
# above it and there is no cycle between them. Only src/core/ and src/main.cpp see core/ (tests, tools and
# benchmarks may include anything).
# Usage: cmake -DROOT=<source tree> -P layer_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "layer_includes.cmake: ROOT is not set")
endif()

# The layers, lowest first. A unit is a folder of src/, except two:
#   text_format  settings/text_format.*: the text file format the preferences and the language packs share,
#                a leaf below localisation, although it lives with the preferences;
#   main         src/main.cpp, the program's entry.
# settings stands above presentation: the settings screen draws its rows with the label mechanism and
# the layout, and the preferences are checked against the display modes. localisation stands below them
# both. diagnostics (the run log and screenshots) needs only the platform, so presentation may log. net (the
# online match: messages, links, the rollback session) stands on the round's rules alone, so it can be
# tested and fuzzed without a display; only core brings it together with the game.
# relay is the relay program, on the messages of net alone.
set(layers simulation archive text_format platform net relay diagnostics localisation presentation settings duel core main)

# What each unit may include besides itself. Every entry must be a unit listed before it in `layers`.
set(allowed_simulation "")
set(allowed_archive "")
set(allowed_text_format "")
set(allowed_platform simulation)
set(allowed_net simulation)
set(allowed_relay net)
set(allowed_diagnostics archive platform)
set(allowed_localisation archive platform text_format)
set(allowed_presentation simulation archive platform diagnostics localisation)
set(allowed_settings text_format platform diagnostics localisation presentation)
set(allowed_duel simulation platform diagnostics localisation presentation settings)
set(allowed_core simulation archive text_format platform net diagnostics localisation presentation settings duel)
set(allowed_main core)

# The table itself is layered: an allowed unit is always a lower one, so the allowed includes form no cycle.
set(below)
foreach(unit IN LISTS layers)
  foreach(target IN LISTS allowed_${unit})
    if(NOT target IN_LIST below)
      message(FATAL_ERROR "layer table: ${unit} may include ${target}, which is not a layer below it")
    endif()
  endforeach()
  list(APPEND below ${unit})
endforeach()

# The unit of a path under src/ (a source file, or a header as included).
function(unit_of path out)
  if(path MATCHES "^settings/text_format\\.(h|cpp)$")
    set(${out} text_format PARENT_SCOPE)
  elseif(path STREQUAL "main.cpp")
    set(${out} main PARENT_SCOPE)
  elseif(path MATCHES "^([a-z_]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources LIST_DIRECTORIES false ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
set(offenders)
set(checked 0)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative ${ROOT}/src ${source})
  unit_of("${relative}" unit)
  if(NOT unit OR NOT unit IN_LIST layers)
    list(APPEND offenders "src/${relative}: a file outside every layer")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    unit_of("${header}" target)
    if(target STREQUAL unit OR (target AND target IN_LIST allowed_${unit}))
      continue()
    endif()
    if(NOT target OR NOT target IN_LIST layers)
      list(APPEND offenders "src/${relative}: \"${header}\" is in no layer")
    elseif(target STREQUAL "core")
      list(APPEND offenders "src/${relative}: \"${header}\": only src/core/ and src/main.cpp include core/")
    else()
      list(APPEND offenders "src/${relative}: \"${header}\": ${unit} may not include ${target}")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source files found under ${ROOT}/src")
endif()
if(offenders)
  list(JOIN offenders "\n  " listing)
  message(FATAL_ERROR "includes across the layers of src/ that the layer table does not allow:\n  ${listing}")
endif()
message(STATUS "${checked} files under src/ include only their own layer and the layers below it")
