# The plug-in throws and catches inside itself while another module's DWARF-2 unwinder was loaded into the
# process before it (libgcc_s_dw2-1.dll of a mod built with mingw): the refusal's message must come and the
# run go on to its end, rather than the process ending at the throw.
#   cmake -DNATIVE_GAME=... -DWIN_SIM=... -DWIN_DLL=... -DWORK=... -DWINE=... -DFOREIGN=<folder of the DLLs>
#         -DSCRIPT=... -DINPUTS=... -P foreign-unwinder.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../wine/GameFolder.cmake)
require_definitions(foreign-unwinder.cmake NATIVE_GAME WIN_SIM WIN_DLL WORK WINE FOREIGN SCRIPT INPUTS)

fresh_windows_game(${WORK}/game ${WIN_SIM} ${WIN_DLL})
file(GLOB foreign ${FOREIGN}/*.dll)
if(NOT EXISTS ${FOREIGN}/libgcc_s_dw2-1.dll)
  message(FATAL_ERROR "no libgcc_s_dw2-1.dll in ${FOREIGN}")
endif()
file(COPY ${foreign} ${SCRIPT} ${INPUTS} DESTINATION ${WORK}/game)
get_filename_component(script ${SCRIPT} NAME)
execute_process(COMMAND ${WINE} korvane-sim.exe --load-first libgcc_s_dw2-1.dll run ${script}
  WORKING_DIRECTORY ${WORK}/game RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
file(WRITE ${WORK}/run.out "${out}")
file(WRITE ${WORK}/run.err "${err}")
if(NOT out MATCHES "\\[Korvane\\] Read BTB file: [^\n]*: no pace note in the file has a distance")
  message(FATAL_ERROR "no refusal of the BTB file (exit ${rc}): the throw inside the plug-in did not reach its "
    "catch; see ${WORK}/run.out and run.err")
endif()
if(rc OR NOT out MATCHES "\n== after the refusal\n")
  message(FATAL_ERROR "the run did not end well after the refusal (exit ${rc}): see ${WORK}/run.out and run.err")
endif()
message(STATUS "the plug-in caught its own exception beside a foreign unwinder loaded first")
