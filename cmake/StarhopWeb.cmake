# The browser build (emcmake cmake; tools/build-web drives it): the same
# engine, game and renderer sources compiled to WebAssembly, with the web
# back-end of platform/web in place of SDL2, and the authored data plus the
# pictures the desktop build baked packed beside it.

set(STARHOP_WEB_STAGE "" CACHE PATH "Folder holding data/ and baked/ to pack (tools/build-web fills it)")
set(STARHOP_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the page is written to")
if(NOT STARHOP_WEB_STAGE)
  message(FATAL_ERROR "STARHOP_WEB_STAGE must name the staged data (run tools/build-web)")
endif()

# Header-only libraries from the Debian packages, seen without the rest of
# /usr/include (whose C library headers are not the browser's).
set(web_include ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${web_include})

# No threads in this build; exceptions stay on (the command line parser
# reports through them); coroutines' symmetric transfer needs tail calls.
add_compile_definitions(STARHOP_NO_THREADS STARHOP_WEB_BACKEND)
add_compile_options(-fexceptions -mtail-call)
# Only the calls that must be tail calls (that symmetric transfer) are made
# so. clang 14's WebAssembly back-end turns an ordinary call in tail position
# that passes a struct by value (a Vector3) into a return_call after it has
# already popped the frame holding the argument's copy, so the callee reads
# its own locals in its place: a box collider came out sized by its scale
# squared, and the character stood on air a unit above the floor.
add_compile_options(-fno-optimize-sibling-calls)
# clang 14 has only the experimental (TS) coroutines, which it warns
# are going; the compat header moves to <coroutine> where that exists.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
# Warnings are shown, not fatal: the desktop build is the one held to -Werror.
set(STARHOP_WERROR OFF)

starhop_layer(starhop_engine engine)
starhop_layer(starhop_core core)
target_link_libraries(starhop_core PUBLIC starhop_engine)
starhop_layer(starhop_ui ui)
target_link_libraries(starhop_ui PUBLIC starhop_core)

# The browser's HttpClient replaces the libcurl one; the renderer's sources
# are the desktop's, less the SDL window, its input and the SVG rasteriser.
add_library(starhop_platform STATIC
  platform/http/file_fetch.cpp
  platform/http/http_response.cpp
  platform/sdl_gl/gl_renderer.cpp
  platform/sdl_gl/glyph_atlas.cpp
  platform/sdl_gl/primitive_meshes.cpp
  platform/sdl_gl/scene_drawer.cpp
  platform/sdl_gl/still_layer.cpp
  platform/sdl_gl/texture_atlas.cpp
  platform/sdl_gl/ui_drawer.cpp
  platform/openal/openal_audio_device.cpp
  # The browser's in-memory file system answers the same POSIX calls; the
  # saves are copied to IndexedDB after each write (platform/web/web_storage).
  platform/files/linux_file_system.cpp)
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
target_sources(starhop_platform PRIVATE ${web_sources})
target_include_directories(starhop_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(starhop_platform PUBLIC starhop_engine)
starhop_warnings(starhop_platform)
# EM_ASM's JavaScript names its arguments $0, $1... (after -Wpedantic, which warns of them).
target_compile_options(starhop_platform PRIVATE -Wno-dollar-in-identifier-extension)

starhop_layer(starhop_services services)
target_link_libraries(starhop_services PUBLIC starhop_core starhop_platform)
starhop_layer(starhop_gameplay gameplay)
target_link_libraries(starhop_gameplay PUBLIC starhop_ui starhop_services)
starhop_layer(starhop_screens screens)
target_link_libraries(starhop_screens PUBLIC starhop_gameplay)
starhop_layer(starhop_content content)
target_link_libraries(starhop_content PUBLIC starhop_screens)
starhop_layer(starhop_bot bot)
target_link_libraries(starhop_bot PUBLIC starhop_content)

file(GLOB web_app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(starhop app/command_line.cpp app/boot.cpp app/ad_overlay_view.cpp ${web_app_sources})
target_include_directories(starhop PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(starhop PRIVATE starhop_bot)
starhop_warnings(starhop)
target_compile_options(starhop PRIVATE -Wno-dollar-in-identifier-extension)
target_compile_definitions(starhop PRIVATE STARHOP_VERSION="${PROJECT_VERSION}"
  STARHOP_DEFAULT_DATA_DIR="/data")

# The packed data: everything the game reads at run time, loaded before
# main() starts. Packed by emscripten's file packager into starhop.data and a
# loader script that runs ahead of the program.
file(GLOB_RECURSE staged CONFIGURE_DEPENDS ${STARHOP_WEB_STAGE}/data/* ${STARHOP_WEB_STAGE}/baked/*)
set(packed_data ${STARHOP_WEB_OUTPUT}/starhop.data)
set(packed_loader ${CMAKE_BINARY_DIR}/starhop.data.js)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_filename_component(emscripten_root ${CMAKE_CXX_COMPILER} DIRECTORY)
find_file(FILE_PACKAGER file_packager.py PATHS ${emscripten_root}/tools /usr/share/emscripten/tools
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(OUTPUT ${packed_data} ${packed_loader}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STARHOP_WEB_OUTPUT}
  COMMAND ${Python3_EXECUTABLE} ${FILE_PACKAGER} ${packed_data}
    --preload ${STARHOP_WEB_STAGE}/data@/data ${STARHOP_WEB_STAGE}/baked@/baked
    --js-output=${packed_loader} --no-node
  DEPENDS ${staged}
  WORKING_DIRECTORY ${STARHOP_WEB_OUTPUT}
  COMMENT "Packing the game data for the page")
add_custom_target(starhop_web_data DEPENDS ${packed_data} ${packed_loader})
add_dependencies(starhop starhop_web_data)

set(web_pre ${CMAKE_SOURCE_DIR}/platform/web/page_start.js)
set_target_properties(starhop PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${STARHOP_WEB_OUTPUT}
  LINK_DEPENDS "${web_pre};${packed_loader}")
target_link_options(starhop PRIVATE
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1 -lidbfs.js -lopenal -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']"
  "SHELL:--pre-js ${packed_loader}" "SHELL:--pre-js ${web_pre}")

# The page itself.
add_custom_command(TARGET starhop POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/platform/web/index.html
    ${STARHOP_WEB_OUTPUT}/index.html)

starhop_unity_alone(${CMAKE_SOURCE_DIR})
