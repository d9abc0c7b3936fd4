# 32-bit Windows plug-in DLL, the artifact a player installs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Arithmetic on SSE2, as in the 64-bit builds, rather than on the x87 unit: no excess precision, and no
# dependence on the x87 precision the host set (a Direct3D 9 game runs it at 24 bits). MSVC callers keep
# the stack at 4 bytes only, so every function that needs more aligns it itself. The runtime prebuilt for
# the x87 unit gets the precision it expects at each entry from the host (platform/FloatEnvironment.h).
# Everything built for i686 takes these flags (CMakeLists.txt), the GUI library from third_party/ too.
set(KORVANE_TARGET_FLAGS "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
