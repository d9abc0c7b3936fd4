# Game folders for the wine comparisons, made from the native build's game folder (NATIVE_GAME).

# Stops the calling script unless each named -D variable was given.
function(require_definitions script)
  foreach(v ${ARGN})
    if(NOT DEFINED ${v})
      message(FATAL_ERROR "${script} needs -D${v}=...")
    endif()
  endforeach()
endfunction()

# A game folder with the player's files only: what earlier runs wrote there stays behind.
function(fresh_game dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/Plugins/Korvane)
  file(GLOB top LIST_DIRECTORIES true ${NATIVE_GAME}/*)
  foreach(f ${top})
    get_filename_component(name ${f} NAME)
    if(NOT name MATCHES "^(Plugins|callouts\\..*)$")
      file(COPY ${f} DESTINATION ${dir})
    endif()
  endforeach()
  foreach(d config language sounds datafiles hosts)
    if(EXISTS ${NATIVE_GAME}/Plugins/Korvane/${d})
      file(COPY ${NATIVE_GAME}/Plugins/Korvane/${d} DESTINATION ${dir}/Plugins/Korvane)
    endif()
  endforeach()
endfunction()

# The Windows program and the x86_64 DLL in a fresh game folder; Windows finds a module by its file
# name with the extension.
function(fresh_windows_game dir win_sim win_dll)
  fresh_game(${dir})
  file(REMOVE ${dir}/korvane-sim)
  file(COPY ${win_sim} DESTINATION ${dir})
  file(COPY ${win_dll} DESTINATION ${dir}/Plugins)
  # The Windows program's own profiles, written beside it when it was linked.
  get_filename_component(sim_dir ${win_sim} DIRECTORY)
  file(REMOVE_RECURSE ${dir}/Plugins/Korvane/hosts)
  file(COPY ${sim_dir}/Plugins/Korvane/hosts DESTINATION ${dir}/Plugins/Korvane)
  file(WRITE ${dir}/Stonefly.ini "[Settings]\nrbrExeName=korvane-sim.exe\n")
endfunction()

# Runs a script of korvane-sim in `dir` on a virtual display (the window needs one): the program's
# output goes to `out`, without the carriage returns of the Windows console. A wine program's server is
# waited for while its display still exists: a server left behind holds a desktop on a display that
# xvfb-run has closed, and the next wine program on that prefix dies with it ("X connection broken").
function(run_on_display dir out)
  set(command ${ARGN})
  list(GET command 0 program)
  if(DEFINED WINE AND program STREQUAL WINE)
    get_filename_component(wine_dir ${WINE} DIRECTORY)
    set(command sh -c "\"$@\"\nrc=$?\n${wine_dir}/wineserver -w\nexit $rc" sh ${ARGN})
  endif()
  execute_process(COMMAND xvfb-run -a -s "-screen 0 1024x768x24" ${command}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_FILE ${out}.err)
  string(REPLACE "\r" "" text "${text}")
  file(WRITE ${out} "${text}")
  if(rc)
    message(FATAL_ERROR "${ARGN} failed (${rc}) in ${dir}: see ${out} and ${out}.err")
  endif()
endfunction()
