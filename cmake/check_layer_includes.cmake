# cmake -DSOURCE_ROOT=DIR -P check_layer_includes.cmake
#
# Fails when a source of one layer includes a header of a layer above it.
# The order is the link order of the layer libraries: a layer may include
# its own headers and those of the layers before it in LAYERS. The linker
# alone does not catch an upward include of a header-only declaration, so
# this scan does.

set(LAYERS engine platform core ui services gameplay screens content bot app)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "check_layer_includes: SOURCE_ROOT is not set")
endif()

set(faults "")
set(scanned 0)
list(LENGTH LAYERS layer_count)
math(EXPR last "${layer_count} - 1")
foreach(rank RANGE ${last})
  list(GET LAYERS ${rank} layer)
  file(GLOB_RECURSE sources ${SOURCE_ROOT}/${layer}/*.cpp ${SOURCE_ROOT}/${layer}/*.hpp)
  foreach(source IN LISTS sources)
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" target_layer "${line}")
      list(FIND LAYERS ${target_layer} target_rank)
      if(target_rank GREATER rank)
        file(RELATIVE_PATH shown ${SOURCE_ROOT} ${source})
        string(STRIP "${line}" line)
        string(APPEND faults "  ${shown} (${layer}) includes a header of ${target_layer}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "check_layer_includes: no sources under ${SOURCE_ROOT}")
endif()
if(faults)
  message(FATAL_ERROR "Includes that point up the layers (${LAYERS}):\n${faults}")
endif()
message(STATUS "check_layer_includes: ${scanned} sources, every include points down")
