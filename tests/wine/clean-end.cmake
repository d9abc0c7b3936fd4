# korvane-sim.exe ends like a game after a session that made every manager of the DLL (the editor, damage and
# camera windows, a driven stage): its device released and its window destroyed, its host memory made
# inaccessible, then ExitProcess, which detaches the plug-in. A host access from the plug-in's detach or its
# destructors is an unhandled page fault: the run must end with code 0. As tests/sim/HostEndTest.cpp on Linux.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -DSCENARIOS=... -P clean-end.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameFolder.cmake)
require_definitions(clean-end.cmake NATIVE_GAME WIN_SIM WIN_DLL WORK WINE SCENARIOS)

fresh_windows_game(${WORK}/windows ${WIN_SIM} ${WIN_DLL})
file(COPY ${SCENARIOS}/clean-end.sim DESTINATION ${WORK}/windows)
run_on_display(${WORK}/windows ${WORK}/windows.out ${WINE} korvane-sim.exe run clean-end.sim)

file(READ ${WORK}/windows.out out)
file(READ ${WORK}/windows.out.err err)
if(NOT out MATCHES "game mode 0")
  message(FATAL_ERROR "the session did not reach the end of its script: ${WORK}/windows.out")
endif()
foreach(bad "FAULT" "host memory stays accessible" "Unhandled" "page fault")
  string(FIND "${err}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "\"${bad}\" at the end of the session: ${WORK}/windows.out.err")
  endif()
endforeach()
message(STATUS "the session ended with code 0 after ExitProcess detached the plug-in, the host memory gone")
