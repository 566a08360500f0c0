# Installs the build into an empty folder and plays the installed game from
# another folder, so it must find its data beside itself, without --data-dir.
# Run with -DBUILD_DIR=... -DWORK_DIR=... -P install_test.cmake.
set(stage "${WORK_DIR}/stage")
set(elsewhere "${WORK_DIR}/elsewhere")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${stage}" "${elsewhere}")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${stage}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

foreach(file bin/starhop share/starhop/data/text/en.json share/starhop/data/sprites.json share/starhop/baked/pictures.json
             share/applications/starhop.desktop share/icons/hicolor/scalable/apps/starhop.svg)
  if(NOT EXISTS "${stage}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

file(READ "${stage}/share/applications/starhop.desktop" entry)
string(FIND "${entry}" "Exec=${stage}/bin/starhop\n" exec)
string(FIND "${entry}" "Icon=starhop\n" icon)
if(exec EQUAL -1 OR icon EQUAL -1)
  message(FATAL_ERROR "the desktop entry does not start the installed game with its icon:\n${entry}")
endif()

execute_process(COMMAND "${stage}/bin/starhop" --headless --frames 600 --seed 1
                        --save-dir "${elsewhere}/save" --trace "${elsewhere}/trace.jsonl"
                WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE played OUTPUT_QUIET ERROR_QUIET)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${played}")
endif()
file(READ "${elsewhere}/trace.jsonl" trace)
string(FIND "${trace}" "Authored data from ${stage}/share/starhop/data" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed game did not read the installed data")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
