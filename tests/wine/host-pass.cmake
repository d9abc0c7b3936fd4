# korvane-sim.exe's own 3D pass, drawn after the per-frame call with states it set before it, must come
# out the same with every window of the x86_64 DLL's GUI open as without the plug-in, and the frame
# must leave the device in the same states; the states the pass leaves set must not change the GUI (the
# same scenario without the pass). As tests/sim/HostDeviceTest.cpp on Linux.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -DSCENARIOS=... -DPNG_CHECK=...
#         -P host-pass.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameFolder.cmake)
require_definitions(host-pass.cmake NATIVE_GAME WIN_SIM WIN_DLL WORK WINE SCENARIOS PNG_CHECK)

file(READ ${SCENARIOS}/host-pass-gui.sim gui_script)
set(bare_script_file ${SCENARIOS}/host-pass-bare.sim)
foreach(run bare gui alone)
  fresh_windows_game(${WORK}/${run} ${WIN_SIM} ${WIN_DLL})
endforeach()
file(COPY ${bare_script_file} DESTINATION ${WORK}/bare)
file(WRITE ${WORK}/gui/scenario.sim "${gui_script}")
file(WRITE ${WORK}/alone/scenario.sim "host-pass off\n${gui_script}")
run_on_display(${WORK}/bare ${WORK}/bare.out ${WINE} korvane-sim.exe run host-pass-bare.sim)
foreach(run gui alone)
  run_on_display(${WORK}/${run} ${WORK}/${run}.out ${WINE} korvane-sim.exe run scenario.sim)
endforeach()

function(device_state run result)
  file(READ ${WORK}/${run}.out text)
  string(FIND "${text}" "device-state begin" a)
  string(FIND "${text}" "device-state end" b)
  if(a LESS 0 OR b LESS a)
    message(FATAL_ERROR "no device-state in ${WORK}/${run}.out")
  endif()
  math(EXPR length "${b} - ${a}")
  string(SUBSTRING "${text}" ${a} ${length} state)
  set(${result} "${state}" PARENT_SCOPE)
endfunction()
device_state(bare bare_state)
device_state(gui gui_state)
if(NOT bare_state MATCHES "\ndepth 1 ")
  message(FATAL_ERROR "the host's pass set no depth test: ${WORK}/bare.out")
endif()
if(NOT gui_state STREQUAL bare_state)
  execute_process(COMMAND diff ${WORK}/bare.out ${WORK}/gui.out)
  message(FATAL_ERROR "the device's states after the frame differ with the plug-in: ${WORK}/bare.out, ${WORK}/gui.out")
endif()

file(STRINGS ${WORK}/gui.out shown REGEX "^paceNoteRoot/root/[A-Za-z]+ TaharezLook/FrameWindow visible")
list(LENGTH shown windows)
if(NOT windows EQUAL 5)
  message(FATAL_ERROR "${windows} of the plug-in's 5 windows were open: ${WORK}/gui.out")
endif()

# The pass's rectangle at 1024x768 (sim/window/HostPass.cpp).
execute_process(COMMAND python3 ${PNG_CHECK} pass ${WORK}/bare/pass.png ${WORK}/gui/pass.png ${WORK}/alone/pass.png
  10 638 240 120 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the host's pass or the GUI differs: ${WORK}/bare/pass.png, ${WORK}/gui/pass.png, "
    "${WORK}/alone/pass.png")
endif()
message(STATUS "the host's pass and states are the same with the GUI's 5 windows open; "
  "its leftovers leave the GUI as it is")
