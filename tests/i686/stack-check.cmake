# korvane-sim.exe's stack check under wine32: a call across the boundary whose callee pops other than
# its declared convention says is reported as a fault naming the call and the byte counts, and the run
# ends with the fault exit code 3; calls declared right report nothing.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DPROBE_DLL=... -DWORK=... -DWINE=... [-DWINDOW=1]
#         -P stack-check.cmake
# With WINDOW the case of the window procedure alone, which needs a display (xvfb-run).
include(${CMAKE_CURRENT_LIST_DIR}/../wine/GameFolder.cmake)
require_definitions(stack-check.cmake NATIVE_GAME WIN_SIM WIN_DLL PROBE_DLL WORK WINE)

# The stand-in plug-in needs no game data: the program, its profiles and the module.
function(probe_game dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/Plugins/Korvane)
  file(COPY ${WIN_SIM} DESTINATION ${dir})
  file(COPY ${PROBE_DLL} DESTINATION ${dir}/Plugins)
  get_filename_component(sim_dir ${WIN_SIM} DIRECTORY)
  file(COPY ${sim_dir}/Plugins/Korvane/hosts DESTINATION ${dir}/Plugins/Korvane)
endfunction()

# Runs SCRIPT (lines separated by ";") in `dir`. FAULT empty: the run must pass without a report;
# otherwise it must end with exit code 3 and report that text.
function(check dir script fault)
  string(REPLACE ";" "\n" lines "${script}")
  file(WRITE ${dir}/case.sim "${lines}\n")
  execute_process(COMMAND ${RUNNER} ${WINE} ${dir}/korvane-sim.exe run case.sim WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  file(WRITE ${dir}.out "${out}")
  file(WRITE ${dir}.err "${err}")
  if(fault STREQUAL "")
    if(NOT rc EQUAL 0 OR err MATCHES "FAULT")
      message(FATAL_ERROR "${dir}: expected no fault, got exit code ${rc}:\n${err}")
    endif()
  else()
    string(FIND "${err}" "korvane-sim: FAULT: stack check: ${fault}" at)
    if(NOT rc EQUAL 3 OR at EQUAL -1)
      message(FATAL_ERROR "${dir}: expected exit code 3 and the fault \"${fault}\", got ${rc}:\n${err}")
    endif()
  endif()
  message(STATUS "${dir}: ${rc} ${fault}")
endfunction()

# A window procedure defined with three arguments, called by the simulator's own delivery of the
# click. The wine server is waited for while the display still exists (see run_on_display).
if(WINDOW)
  get_filename_component(wine_dir ${WINE} DIRECTORY)
  set(RUNNER xvfb-run -a -s "-screen 0 1024x768x24" sh -c "\"$@\"\nrc=$?\n${wine_dir}/wineserver -w\nexit $rc" sh)
  probe_game(${WORK}/window)
  check(${WORK}/window "window;load;slot 7 4 0 0 0;click 10 10"
    "the window procedure popped 12 bytes off the stack where stdcall with its declared arguments pops 16")
  return()
endif()

# Functions declared right: every slot with its arguments, a node called and dropped.
probe_game(${WORK}/right)
check(${WORK}/right "load;slot 1;slot 2;slot 3;slot 4 1 2 3 4 5 6;slot 7 3 0 0 0;slot 8 1 2 3;mode 13;drop-listeners all;slot 0 0" "")

# A slot defined with one argument more, and one with one fewer, than declared.
probe_game(${WORK}/too-many)
check(${WORK}/too-many "load;slot 5 1"
  "the plug-in's slot 5 popped 8 bytes off the stack where thiscall with its declared arguments pops 4")
probe_game(${WORK}/too-few)
check(${WORK}/too-few "load;slot 6 1 2 3"
  "the plug-in's slot 6 popped 8 bytes off the stack where thiscall with its declared arguments pops 12")

# A listener node whose destructor takes no flag (the declaration before the flag was added), and one
# whose invoke takes no argument.
probe_game(${WORK}/destructor-without-flag)
check(${WORK}/destructor-without-flag "load;slot 7 1 0 0 0;drop-listeners gameMode"
  "a listener's destructor slot popped 0 bytes off the stack where thiscall with its declared arguments pops 4")
probe_game(${WORK}/invoke-without-argument)
check(${WORK}/invoke-without-argument "load;slot 7 2 0 0 0;mode 13"
  "a listener's invoke slot popped 0 bytes off the stack where thiscall with its declared arguments pops 4")

# The player's plug-in: the host emptying every list calls each of its nodes' destructors with the
# flag; the nodes leave the lists and the plug-in goes on without them.
fresh_windows_game(${WORK}/drop ${WIN_SIM} ${WIN_DLL})
check(${WORK}/drop "load;mode 13;mode 1;drop-listeners all;listeners;mode 0;mode 13;slot 0 0" "")
file(READ ${WORK}/drop.out out)
foreach(list position gameMode camera cameraSwitch damage replaySound)
  if(NOT out MATCHES "listeners ${list} 0\n")
    message(FATAL_ERROR "the host's ${list} list still has nodes after drop-listeners: see ${WORK}/drop.out")
  endif()
endforeach()

# The same plug-in with a profile that names another convention than the host function has: the plug-in
# calls listenerInit (cdecl) as stdcall and expects it to pop its argument.
fresh_windows_game(${WORK}/convention ${WIN_SIM} ${WIN_DLL})
file(READ ${WORK}/convention/Plugins/Korvane/hosts/standard.ini profile)
string(REGEX REPLACE "\nlistenerInit = ([^ ]+) cdecl\n" "\nlistenerInit = \\1 stdcall\n" changed "${profile}")
if(changed STREQUAL profile)
  message(FATAL_ERROR "the standard profile has no cdecl listenerInit line")
endif()
file(WRITE ${WORK}/convention/Plugins/Korvane/hosts/standard.ini "${changed}")
check(${WORK}/convention "load"
  "host function listenerInit popped 0 bytes off the stack where stdcall with its declared arguments pops 4")
