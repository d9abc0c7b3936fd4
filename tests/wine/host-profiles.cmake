# korvane-sim.exe under wine (wine64, or wine32 for i686) as two builds of the game and as one no profile knows:
#   the second layout's demo writes the same timelines as the standard one;
#   the unknown build's demo shows the "not supported" page, exits 0 and leaves host memory untouched.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -P host-profiles.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameFolder.cmake)
require_definitions(host-profiles.cmake NATIVE_GAME WIN_SIM WIN_DLL WORK WINE)

function(run_demo name)
  fresh_windows_game(${WORK}/${name} ${WIN_SIM} ${WIN_DLL})
  execute_process(COMMAND ${WINE} ${WORK}/${name}/korvane-sim.exe ${ARGN} demo RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_FILE ${WORK}/${name}.err)
  string(REPLACE "\r" "" out "${out}")
  file(WRITE ${WORK}/${name}.out "${out}")
  if(rc)
    message(FATAL_ERROR "korvane-sim.exe ${ARGN} demo failed (${rc}): see ${WORK}/${name}.out and .err")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run_demo(standard)
run_demo(second --host-profile second)
file(GLOB timelines RELATIVE ${WORK}/standard ${WORK}/standard/callouts*.tsv)
if(NOT timelines)
  message(FATAL_ERROR "the standard demo wrote no timeline")
endif()
foreach(t ${timelines})
  file(READ ${WORK}/standard/${t} a)
  file(READ ${WORK}/second/${t} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${t} differs between the standard and the second layout")
  endif()
endforeach()

run_demo(unknown --host-profile unknown)
foreach(expected "This game version is not supported by Korvane: it stays switched off."
                 "Game seen: pe size" "host memory untouched: no listener, no patch")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the unknown build's demo does not show \"${expected}\": see ${WORK}/unknown.out")
  endif()
endforeach()
message(STATUS "second layout: same timelines; unknown build: not-supported page, host memory untouched")
