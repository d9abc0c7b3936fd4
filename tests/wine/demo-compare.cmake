# The demo stage driven by korvane-sim.exe under wine must give the same callouts.tsv as the Linux
# simulator. Both run in fresh copies of the native game folder (its data, voice and demo stages).
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -P demo-compare.cmake
foreach(v NATIVE_GAME WIN_SIM WIN_DLL WORK WINE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "demo-compare.cmake needs -D${v}=...")
  endif()
endforeach()
if(NOT EXISTS ${NATIVE_GAME}/korvane-sim OR NOT EXISTS ${NATIVE_GAME}/Maps/tracks.ini)
  message(FATAL_ERROR "${NATIVE_GAME} has no simulator or demo stages: build the debug (or asan) preset first")
endif()

if(NOT EXISTS ${WIN_DLL})
  message(FATAL_ERROR "no ${WIN_DLL}: the i686 demo runs with the player's DLL, which ./dev test unpacks there from build/Korvane.zip")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/GameFolder.cmake)

fresh_game(${WORK}/linux)
file(COPY ${NATIVE_GAME}/Plugins/Korvane.so DESTINATION ${WORK}/linux/Plugins)
execute_process(COMMAND ${WORK}/linux/korvane-sim demo RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/linux.out
  ERROR_FILE ${WORK}/linux.err)
if(rc)
  message(FATAL_ERROR "the Linux demo failed (${rc}): see ${WORK}/linux.err")
endif()

fresh_windows_game(${WORK}/windows ${WIN_SIM} ${WIN_DLL})
execute_process(COMMAND ${WINE} ${WORK}/windows/korvane-sim.exe demo RESULT_VARIABLE rc
  OUTPUT_FILE ${WORK}/windows.out ERROR_FILE ${WORK}/windows.err)
if(rc)
  message(FATAL_ERROR "the demo under wine failed (${rc}): see ${WORK}/windows.err and windows.out")
endif()

# Every run's timeline (callouts-<n>.tsv) and the latest (callouts.tsv), byte for byte.
file(GLOB timelines RELATIVE ${WORK}/linux ${WORK}/linux/callouts*.tsv)
set(longest 0)
foreach(t ${timelines})
  if(NOT EXISTS ${WORK}/windows/${t})
    message(FATAL_ERROR "korvane-sim.exe wrote no ${t}")
  endif()
  file(READ ${WORK}/linux/${t} linux)
  file(READ ${WORK}/windows/${t} windows)
  if(NOT linux STREQUAL windows)
    execute_process(COMMAND diff ${WORK}/linux/${t} ${WORK}/windows/${t})
    message(FATAL_ERROR "${t} differs between Linux and wine")
  endif()
  file(STRINGS ${WORK}/linux/${t} rows)
  list(LENGTH rows n)
  if(n GREATER longest)
    set(longest ${n})
  endif()
endforeach()
if(longest LESS 3)
  message(FATAL_ERROR "the Linux demo called out nothing: ${WORK}/linux")
endif()
list(JOIN timelines " " names)
message(STATUS "identical on Linux and under wine: ${names} (up to ${longest} lines)")
