cmake_minimum_required(VERSION 3.25)
# Builds the archive a player unzips into the game folder, staged from the sources and build outputs
# only (never from a game folder a run has written into):
#   cmake -DSOURCE=<repository> -DDLL=<Korvane.dll> -DVOICE=<generated voice folder> -DSTRIP=<strip>
#         -DOUT=<archive.zip> -P package.cmake
# packaging/shipped-files.txt lists what may be in it; check-package.sh holds the archive to that list.
foreach(v SOURCE DLL VOICE STRIP OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "package.cmake needs -D${v}=...")
  endif()
endforeach()
foreach(p ${DLL} ${VOICE} ${SOURCE}/data/Plugins/Korvane)
  if(NOT EXISTS ${p})
    message(FATAL_ERROR "no ${p}")
  endif()
endforeach()
file(STRINGS ${SOURCE}/CMakeLists.txt _project REGEX "^project\\(Korvane VERSION ")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" _version "${_project}")

get_filename_component(_out ${OUT} ABSOLUTE)
get_filename_component(_stage ${_out} DIRECTORY)
set(_stage ${_stage}/package-stage)
set(_k ${_stage}/Plugins/Korvane)
file(REMOVE_RECURSE ${_stage})
file(MAKE_DIRECTORY ${_k})

# The DLL without its debug sections and symbols (the build keeps the full one).
execute_process(COMMAND ${STRIP} --strip-all -o ${_stage}/Plugins/Korvane.dll ${DLL} RESULT_VARIABLE _rc)
if(_rc)
  message(FATAL_ERROR "cannot strip ${DLL}")
endif()

# Definitions, language files and the defaults of the player's files, as kept in the sources.
file(COPY ${SOURCE}/data/Plugins/Korvane/ DESTINATION ${_k})
file(COPY ${VOICE}/ DESTINATION ${_k}/sounds/english/male/tovik)

# GUI data: the stock skin from the library's release tarball, Debian's DejaVu Sans.
set(_tar ${SOURCE}/third_party/cegui-0.8.7.tar.xz)
set(_d cegui-0.8.7/datafiles)
set(_x ${_stage}/cegui-extract)
file(MAKE_DIRECTORY ${_x})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${_tar} ${_d}/schemes/TaharezLook.scheme
  ${_d}/imagesets/TaharezLook.imageset ${_d}/imagesets/TaharezLook.png ${_d}/looknfeel/TaharezLook.looknfeel
  ${_d}/fonts/DejaVuSans-10.font ${_d}/fonts/DejaVuSans-12.font WORKING_DIRECTORY ${_x} RESULT_VARIABLE _rc)
if(_rc)
  message(FATAL_ERROR "cannot unpack the GUI data from ${_tar}")
endif()
set(_g ${_k}/datafiles)
file(COPY ${_x}/${_d}/schemes ${_x}/${_d}/imagesets ${_x}/${_d}/fonts DESTINATION ${_g})
# The library's folder "looknfeel" is the resource group "looknfeels".
file(COPY ${_x}/${_d}/looknfeel/TaharezLook.looknfeel DESTINATION ${_g}/looknfeels)
file(COPY /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf DESTINATION ${_g}/fonts FOLLOW_SYMLINK_CHAIN)
file(MAKE_DIRECTORY ${_g}/layouts ${_g}/lua_scripts)
file(REMOVE_RECURSE ${_x})

# INSTALL.txt is read in Notepad: CR LF line ends, and the version filled in.
file(READ ${CMAKE_CURRENT_LIST_DIR}/INSTALL.txt _text)
string(REPLACE "@VERSION@" "${_version}" _text "${_text}")
string(REPLACE "\r\n" "\n" _text "${_text}")
string(REPLACE "\n" "\r\n" _text "${_text}")
file(WRITE ${_stage}/INSTALL.txt "${_text}")

file(REMOVE ${_out})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${_out} --format=zip Plugins INSTALL.txt
  WORKING_DIRECTORY ${_stage} RESULT_VARIABLE _rc)
if(_rc)
  message(FATAL_ERROR "cannot write ${_out}")
endif()
file(REMOVE_RECURSE ${_stage})
message(STATUS "wrote ${_out}")
