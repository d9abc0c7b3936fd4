# korvane-sim.exe's window under wine (wine64, or wine32 for i686) with the plug-in's GUI on its Direct3D 9
# device: a double-click opens the editor, the window hook hands every input message on to the host's
# procedure, and the editor is in the frame that Direct3D 9 drew.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -DSCRIPT=... -DPNG_CHECK=...
#         -P editor-window.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameFolder.cmake)
require_definitions(editor-window.cmake NATIVE_GAME WIN_SIM WIN_DLL WORK WINE SCRIPT PNG_CHECK)

set(game ${WORK}/windows)
fresh_windows_game(${game} ${WIN_SIM} ${WIN_DLL})
file(COPY ${SCRIPT} DESTINATION ${game})
get_filename_component(script ${SCRIPT} NAME)
run_on_display(${game} ${WORK}/windows.out ${WINE} korvane-sim.exe run ${script})
file(READ ${WORK}/windows.out out)

function(section name from to result)
  string(FIND "${out}" "${from}" a)
  string(FIND "${out}" "${to}" b)
  if(a LESS 0 OR b LESS a)
    message(FATAL_ERROR "no '${from}' ... '${to}' in ${WORK}/windows.out")
  endif()
  string(SUBSTRING "${out}" ${a} ${b}-${a} text)
  set(${result} "${text}" PARENT_SCOPE)
endfunction()
section(before "== before" "== reached the host" before)
section(reached "== reached the host" "== after" reached)
string(FIND "${out}" "== after" a)
string(SUBSTRING "${out}" ${a} -1 after)

set(list_window "paceNoteRoot/root/PaceNoteList TaharezLook/FrameWindow visible")
if(NOT before MATCHES "paceNoteRoot/root/PaceNoteList TaharezLook/FrameWindow hidden")
  message(FATAL_ERROR "before the double-click the editor's list is not there hidden: ${WORK}/windows.out")
endif()
if(NOT after MATCHES "${list_window}")
  message(FATAL_ERROR "the double-click did not open the editor: ${WORK}/windows.out")
endif()

# Every input message the script posted went through the plug-in's hook on to the host's procedure,
# in order: the move, two down/up pairs (the class has no CS_DBLCLKS), the second move.
set(expected
  "message 0x0200 wParam 0x00000000 lParam 0x019001f4"
  "message 0x0201 wParam 0x00000001 lParam 0x019001f4"
  "message 0x0202 wParam 0x00000000 lParam 0x019001f4"
  "message 0x0201 wParam 0x00000001 lParam 0x019001f4"
  "message 0x0202 wParam 0x00000000 lParam 0x019001f4"
  "message 0x0200 wParam 0x00000000 lParam 0x019001f9")
string(REGEX MATCHALL "message 0x[0-9a-f]+ wParam 0x[0-9a-f]+ lParam 0x[0-9a-f]+" got "${reached}")
if(NOT got STREQUAL expected)
  message(FATAL_ERROR "the host's window procedure got [${got}], expected [${expected}]")
endif()

execute_process(COMMAND python3 ${PNG_CHECK} ${game}/plain.png ${game}/editor.png RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the editor's screenshot is wrong: ${game}/plain.png, ${game}/editor.png")
endif()
message(STATUS "the editor opened through the window hook, which handed on ${expected}")
