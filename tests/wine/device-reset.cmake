# korvane-sim.exe's Direct3D 9 device lost and reset with every window of the x86_64 DLL's GUI open, to
# 800x600, at that size again and back to 1024x768: each Reset succeeds (the scenario stops at one that
# fails) with as many device references after as before (nothing of the GUI's left over or lost), the
# GUI draws at the new size, and its window tree is the one the Linux simulator gives, size by size.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -DSCENARIOS=... -DPNG_CHECK=...
#         -P device-reset.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameFolder.cmake)
require_definitions(device-reset.cmake NATIVE_GAME WIN_SIM WIN_DLL WORK WINE SCENARIOS PNG_CHECK)

fresh_game(${WORK}/linux)
file(COPY ${NATIVE_GAME}/Plugins/Korvane.so DESTINATION ${WORK}/linux/Plugins)
file(COPY ${SCENARIOS}/device-reset.sim DESTINATION ${WORK}/linux)
run_on_display(${WORK}/linux ${WORK}/linux.out ./korvane-sim run device-reset.sim)
fresh_windows_game(${WORK}/windows ${WIN_SIM} ${WIN_DLL})
file(COPY ${SCENARIOS}/device-reset.sim DESTINATION ${WORK}/windows)
run_on_display(${WORK}/windows ${WORK}/windows.out ${WINE} korvane-sim.exe run device-reset.sim)

file(STRINGS ${WORK}/windows.out resets REGEX "^device-reset ")
list(LENGTH resets n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "${n} of 3 resets reported: ${WORK}/windows.out")
endif()
foreach(line ${resets})
  if(NOT line MATCHES "Reset 0x00000000, device references ([0-9]+) before, ([0-9]+) after$"
     OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "a reset failed or left the device's references changed: ${line}")
  endif()
endforeach()

# The same GUI on both sides at every size; only the reset lines and frame times differ.
foreach(side linux windows)
  file(STRINGS ${WORK}/${side}.out lines)
  list(FILTER lines EXCLUDE REGEX "^(frames [0-9]+: |device-reset )")
  list(JOIN lines "\n" ${side})
endforeach()
if(NOT linux STREQUAL windows)
  execute_process(COMMAND diff ${WORK}/linux.out ${WORK}/windows.out)
  message(FATAL_ERROR "the GUI differs between Linux and wine: ${WORK}/linux.out, ${WORK}/windows.out")
endif()

# Drawn at 800x600: the message box, moved inside the smaller screen, is in the picture.
string(FIND "${windows}" "== small" a)
string(FIND "${windows}" "== back" b)
math(EXPR length "${b} - ${a}")
string(SUBSTRING "${windows}" ${a} ${length} small)
string(REGEX MATCH "\npaceNoteRoot/root/MessageBox [^\n]* ([0-9]+),([0-9]+),([0-9]+),([0-9]+)\n" box "${small}")
if(NOT box)
  message(FATAL_ERROR "no message box in the GUI at 800x600: ${WORK}/windows.out")
endif()
execute_process(COMMAND python3 ${PNG_CHECK} drawn ${WORK}/windows/small.png 800 600
  ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the GUI was not drawn at 800x600: ${WORK}/windows/small.png")
endif()
message(STATUS "3 device resets with the GUI's windows open: each succeeded, no reference left over, "
  "the GUI at each size as on Linux")
