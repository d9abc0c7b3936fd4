# 32-bit Windows test programs and the simulator, built as the player's DLL is and run by ctest under wine32
# (in an i386 Debian root, see tests/i686/wine32-root.sh).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/i686/bin/wine)
