# Shared build helpers: warnings, sanitizers and the per-layer libraries.

function(starhop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 optimising reports "const char*" + std::string&& as an
    # overlapping memcpy (GCC bug 105651), and, depending on what it inlined
    # first (the precompiled header changes that), as a memcpy out of the
    # string's bounds or of a size past the largest object; it is the
    # library's own code, and g++ 13 no longer says so.
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds>)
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
  # The instrumented programs hold millions of pointers in their data (the
  # sanitizers' records of each checked spot); as position-independent
  # executables each is a relocation that the loader applies, touching every
  # page, at every start: a third of a second before a test's first line, for
  # each of the thousand test processes. Linked at a fixed address, there is
  # nothing to relocate and the pages are read only when used.
  add_link_options(-no-pie)
endif()

# The fuzz build instruments every library for coverage (the fuzzer's own
# main is linked only into the fuzz targets) and catches memory and undefined
# behaviour faults as findings.
if(STARHOP_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The standard headers nearly every source includes, parsed once per build
# into a precompiled header instead of once per source (in a debug build that
# parsing is a fifth to a third of a source's compile time). Only system
# headers go in: a source still includes what it uses of the project's own
# headers, and editing one of those rebuilds only its includers.
# nlohmann/json stays out: a quarter of the sources include it, and loading
# it costs the other three quarters more than it saves the one.
option(STARHOP_PCH "Precompile the common standard headers" ON)
set(STARHOP_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string>
  <string_view> <thread> <unordered_map> <utility> <variant> <vector>)

# starhop_precompiled(TARGET [TEST]) makes TARGET load the shared
# precompiled header (TEST: the one that also holds GoogleTest). The header
# is built by a target of its own with the flags every library shares; the
# compiler refuses a precompiled header built with other flags
# (-Winvalid-pch, an error under STARHOP_WERROR), so a drift shows.
function(starhop_precompiled target)
  if(NOT STARHOP_PCH)
    return()
  endif()
  set(owner starhop_pch)
  set(headers ${STARHOP_PCH_HEADERS})
  if("TEST" IN_LIST ARGN)
    set(owner starhop_test_pch)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/generated/${owner}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the precompiled header ${owner}.\n")
    add_library(${owner} OBJECT ${source})
    starhop_warnings(${owner})
    target_precompile_headers(${owner} PRIVATE ${headers})
    if("TEST" IN_LIST ARGN)
      # GoogleTest's own macros (GTEST_HAS_PTHREAD) must match its users'.
      target_link_libraries(${owner} PRIVATE GTest::gtest)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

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
  starhop_precompiled(${name})
  target_compile_definitions(${name} PUBLIC STARHOP_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
endfunction()
