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

# LLVM's linker: a sanitized test program is a couple of hundred megabytes,
# which the GNU linker takes about five times as long to write. Both g++ and
# clang take -fuse-ld=lld; the browser build has its own linker.
option(STARHOP_LLD "Link with lld where it is installed" ON)
if(STARHOP_LLD AND NOT EMSCRIPTEN)
  find_program(STARHOP_LLD_PROGRAM NAMES ld.lld)
  if(STARHOP_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "ld.lld not found: linking with the default linker (tools/install-deps.sh installs lld)")
  endif()
endif()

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

# A unity build compiles each target's sources in batches, one compiler run
# per batch: in a sanitized debug build most of a source's time goes to
# generating the code of the inline functions and templates it uses, and a
# batch generates each of them once instead of once per source. Sources whose
# file-local names clash with another's of the same target (two anonymous
# namespaces defining the same helper) are listed in cmake/unity_alone.cmake
# and compiled on their own. The release preset batches only the test
# suites: its libraries and the game are compiled source by source, so every
# source is still seen to compile alone, and the game that is measured and
# shipped is the one built that way.
option(STARHOP_UNITY "Compile the libraries and programs in batches (unity build)" OFF)
option(STARHOP_UNITY_TESTS "Compile the test suites in batches (unity build)" ${STARHOP_UNITY})
set(STARHOP_UNITY_BATCH 16 CACHE STRING "Sources per batch of the unity build")
if(STARHOP_UNITY)
  set(CMAKE_UNITY_BUILD ON)
endif()
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${STARHOP_UNITY_BATCH})
if((STARHOP_UNITY OR STARHOP_UNITY_TESTS) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ warns of a class that derives from a file-local one when the class
  # is not in the main file, meaning a header that many sources include;
  # in a batch every source but the generated one looks like that.
  add_compile_options(-Wno-subobject-linkage)
endif()

# starhop_unity_alone(DIR...) marks the sources of cmake/unity_alone.cmake
# to be compiled on their own in the targets of the given folders (a
# source's properties belong to the folder whose CMakeLists made its target).
function(starhop_unity_alone)
  if(NOT STARHOP_UNITY AND NOT STARHOP_UNITY_TESTS)
    return()
  endif()
  include(${CMAKE_SOURCE_DIR}/cmake/unity_alone.cmake)
  list(TRANSFORM STARHOP_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
  set_source_files_properties(${STARHOP_UNITY_ALONE} DIRECTORY ${ARGN}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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
