# Shared build helpers: warnings, sanitizers and the per-layer libraries.

function(starhop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 optimising reports "const char*" + std::string&& as an
    # overlapping memcpy (GCC bug 105651); it is the library's own code.
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 takes a coroutine that starts its next run of itself for
    # infinite recursion; the call only makes a new coroutine frame. This
    # must follow -Wall, which turns the warning back on.
    target_compile_options(${target} PRIVATE -Wno-infinite-recursion)
  endif()
  if(STARHOP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(STARHOP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage (the fuzzer's own
# main is linked only into the fuzz targets) and catches memory and undefined
# behaviour faults as findings.
if(STARHOP_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# starhop_layer(NAME DIR...) builds a static library from every .cpp under
# the given folders, so a new source file needs no CMake edit.
function(starhop_layer name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer whose folders hold no source yet still links like the others.
    set(empty ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet\n")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  starhop_warnings(${name})
  target_compile_definitions(${name} PUBLIC STARHOP_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
endfunction()
