# Third-party packages, all from Debian (the cross builds take what mingw-w64 has).
if(CMAKE_CROSSCOMPILING)
  # GoogleTest for mingw is built from the sources Debian ships.
  if(KORVANE_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  # Boost's string algorithms are header-only: mingw uses Debian's headers through a folder
  # that holds only boost/, so the host's C library headers stay out of the include path.
  set(_boost_dir ${CMAKE_BINARY_DIR}/boost-include)
  file(MAKE_DIRECTORY ${_boost_dir})
  if(NOT EXISTS ${_boost_dir}/boost)
    file(CREATE_LINK /usr/include/boost ${_boost_dir}/boost SYMBOLIC)
  endif()
  add_library(korvane_boost INTERFACE)
  target_include_directories(korvane_boost SYSTEM INTERFACE ${_boost_dir})
else()
  find_package(Boost 1.74 REQUIRED)
  add_library(korvane_boost INTERFACE)
  target_link_libraries(korvane_boost INTERFACE Boost::headers)
  if(KORVANE_TESTS)
    find_package(GTest REQUIRED)
  endif()
endif()

# The GUI library on Direct3D 9 for the Windows builds, built from third_party/ once per build folder.
if(WIN32)
  option(KORVANE_CEGUI_D3D9 "Build CEGUI with the Direct3D 9 renderer from third_party/" ON)
  if(KORVANE_CEGUI_D3D9)
    include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyGui.cmake)
  endif()
endif()
