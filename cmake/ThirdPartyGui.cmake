# The GUI library for the Windows builds, from the release tarballs in third_party/ (mingw-w64 has no
# CEGUI): FreeType and Expat, then a static CEGUI with the Direct3D 9 renderer, the STB image codec, the
# Expat parser and FreeType fonts. Gives the interface target korvane_cegui_d3d9.
#
# The result is kept in a cache outside the clone, one folder per key (the tarballs' sums, the
# toolchain and the build options), so a fresh clone or a new build folder links what an earlier one
# built. A missing entry is built here and then filled in. The cache lives in KORVANE_THIRD_PARTY_CACHE,
# else $XDG_CACHE_HOME/korvane/third-party, else ~/.cache/korvane/third-party.
include(ExternalProject)

set(_tp_src ${PROJECT_SOURCE_DIR}/third_party)
set(_tp_prefix ${CMAKE_BINARY_DIR}/third_party)
set(_tp_install ${_tp_prefix}/install)

# The tarballs are checked against the project's SHA256SUMS, the one list of their sums.
file(STRINGS ${_tp_src}/SHA256SUMS _tp_sums)
foreach(line ${_tp_sums})
  if(line MATCHES "^([0-9a-f]+)  +([a-z]+)-.*\\.tar\\.xz$")
    set(_tp_sha_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
  endif()
endforeach()

# Options without paths, so they can go into the key.
set(_ft_options -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
set(_expat_options -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF)
set(_cegui_options
  -DCEGUI_BUILD_STATIC_CONFIGURATION=ON -DCEGUI_BUILD_SHARED_LIBS=OFF
  -DCEGUI_SAMPLES_ENABLED=OFF -DCEGUI_BUILD_PYTHON_MODULES=OFF -DCEGUI_BUILD_LUA_MODULE=OFF
  -DCEGUI_BUILD_RENDERER_OPENGL=OFF -DCEGUI_BUILD_RENDERER_OPENGL3=OFF -DCEGUI_BUILD_RENDERER_NULL=OFF
  -DCEGUI_BUILD_RENDERER_DIRECT3D10=OFF -DCEGUI_BUILD_RENDERER_DIRECT3D11=OFF
  -DCEGUI_BUILD_RENDERER_DIRECT3D9=ON -DDIRECTXSDK_FOUND=TRUE -DDIRECTXSDK_MAX_D3D=9
  -DCEGUI_BUILD_IMAGECODEC_STB=ON -DCEGUI_BUILD_IMAGECODEC_SILLY=OFF -DCEGUI_BUILD_XMLPARSER_EXPAT=ON
  -DCEGUI_HAS_FREETYPE=ON -DCEGUI_HAS_PCRE_REGEX=OFF)
# Only the static libraries the plug-in links are built: samples, scripting and other renderers are off.
set(_cegui_libs CEGUIDirect3D9Renderer-0_Static CEGUICoreWindowRendererSet_Static CEGUIExpatParser_Static
  CEGUISTBImageCodec_Static CEGUIBase-0_Static)

# The toolchain's code generation flags (the i686 build's SSE2) go into the library and its key; a
# toolchain without any keeps the key it had.
set(_tp_key_text "layout 3|${_tp_sha_freetype}|${_tp_sha_expat}|${_tp_sha_cegui}|\
${CMAKE_SYSTEM_PROCESSOR}|${CMAKE_C_COMPILER}|${CMAKE_C_COMPILER_VERSION}|${CMAKE_CXX_COMPILER}|\
${CMAKE_CXX_COMPILER_VERSION}|${_ft_options}|${_expat_options}|${_cegui_options}|${_cegui_libs}")
if(KORVANE_TARGET_FLAGS)
  string(APPEND _tp_key_text "|${KORVANE_TARGET_FLAGS}")
endif()
string(SHA256 _tp_key "${_tp_key_text}")
string(SUBSTRING ${_tp_key} 0 16 _tp_key)
if(DEFINED ENV{KORVANE_THIRD_PARTY_CACHE})
  set(_tp_cache_root $ENV{KORVANE_THIRD_PARTY_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_tp_cache_root $ENV{XDG_CACHE_HOME}/korvane/third-party)
else()
  set(_tp_cache_root $ENV{HOME}/.cache/korvane/third-party)
endif()
set(_tp_cache ${_tp_cache_root}/gui-${CMAKE_SYSTEM_PROCESSOR}-${_tp_key})

set(_tp_libs)
foreach(lib ${_cegui_libs})
  list(APPEND _tp_libs ${_tp_cache}/lib/lib${lib}.a)
endforeach()
set(_tp_deps ${_tp_cache}/lib/libexpat.a ${_tp_cache}/lib/libfreetype.a)

add_library(korvane_cegui_d3d9 INTERFACE)
if(EXISTS ${_tp_cache}/complete)
  message(STATUS "GUI library: cached in ${_tp_cache}")
else()
  message(STATUS "GUI library: not cached yet, built into ${_tp_cache}")
  cmake_host_system_information(RESULT _tp_jobs QUERY NUMBER_OF_LOGICAL_CORES)
  # Source file names inside the libraries (exceptions carry them) name no folder of this machine.
  set(_tp_flags -ffile-prefix-map=${_tp_prefix}=third_party)
  if(KORVANE_TARGET_FLAGS)
    set(_tp_flags "${KORVANE_TARGET_FLAGS} ${_tp_flags}")
  endif()
  set(_tp_common -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${_tp_install} -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -Wno-dev
    "-DCMAKE_C_FLAGS=${_tp_flags}" "-DCMAKE_CXX_FLAGS=${_tp_flags}")
  find_program(_tp_ccache ccache)
  if(_tp_ccache)
    list(APPEND _tp_common -DCMAKE_C_COMPILER_LAUNCHER=${_tp_ccache} -DCMAKE_CXX_COMPILER_LAUNCHER=${_tp_ccache})
  endif()
  # Every sub-build runs as many compilers as the machine has cores (ninja's own default is more).
  set(_tp_build ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${_tp_jobs})
  set(_tp_logs LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

  ExternalProject_Add(tp_freetype
    URL ${_tp_src}/freetype-2.13.3.tar.xz URL_HASH SHA256=${_tp_sha_freetype}
    PREFIX ${_tp_prefix} DOWNLOAD_EXTRACT_TIMESTAMP ON
    CMAKE_ARGS ${_tp_common} ${_ft_options}
    BUILD_COMMAND ${_tp_build}
    BUILD_BYPRODUCTS ${_tp_install}/lib/libfreetype.a ${_tp_logs})

  ExternalProject_Add(tp_expat
    URL ${_tp_src}/expat-2.6.4.tar.xz URL_HASH SHA256=${_tp_sha_expat}
    PREFIX ${_tp_prefix} DOWNLOAD_EXTRACT_TIMESTAMP ON
    CMAKE_ARGS ${_tp_common} ${_expat_options}
    BUILD_COMMAND ${_tp_build}
    BUILD_BYPRODUCTS ${_tp_install}/lib/libexpat.a ${_tp_logs})

  set(_cegui_targets)
  foreach(lib ${_cegui_libs})
    list(APPEND _cegui_targets --target ${lib})
  endforeach()
  ExternalProject_Add(tp_cegui
    URL ${_tp_src}/cegui-0.8.7.tar.xz URL_HASH SHA256=${_tp_sha_cegui}
    PREFIX ${_tp_prefix} DOWNLOAD_EXTRACT_TIMESTAMP ON
    DEPENDS tp_freetype tp_expat
    PATCH_COMMAND ${CMAKE_COMMAND} -DSOURCE=<SOURCE_DIR> -P ${CMAKE_CURRENT_LIST_DIR}/ThirdPartyCeguiPatch.cmake
    CMAKE_ARGS ${_tp_common} ${_cegui_options}
      -DDIRECTXSDK_H_PATH=${CMAKE_FIND_ROOT_PATH}/include
      -DFREETYPE_H_PATH_ft2build=${_tp_install}/include/freetype2
      -DFREETYPE_H_PATH_ftconfig=${_tp_install}/include/freetype2
      -DFREETYPE_LIB=${_tp_install}/lib/libfreetype.a -DFREETYPE_LIB_STATIC=${_tp_install}/lib/libfreetype.a
      -DEXPAT_H_PATH=${_tp_install}/include -DEXPAT_LIB=${_tp_install}/lib/libexpat.a
      -DEXPAT_LIB_STATIC=${_tp_install}/lib/libexpat.a
    BUILD_COMMAND ${_tp_build} ${_cegui_targets}
    INSTALL_COMMAND ${CMAKE_COMMAND} -DINSTALL=${_tp_install} -DSOURCE=<SOURCE_DIR> -DBINARY=<BINARY_DIR>
      -DCACHE=${_tp_cache} -P ${CMAKE_CURRENT_LIST_DIR}/ThirdPartyCacheFill.cmake
    BUILD_BYPRODUCTS ${_tp_libs} ${_tp_deps}
    LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)
  add_dependencies(korvane_cegui_d3d9 tp_cegui)
endif()

# Include folders must exist at configure time for an imported target.
file(MAKE_DIRECTORY ${_tp_cache}/include)
set(KORVANE_CEGUI_DATA_DIR ${_tp_cache}/datafiles)
target_include_directories(korvane_cegui_d3d9 SYSTEM INTERFACE ${_tp_cache}/include)
target_compile_definitions(korvane_cegui_d3d9 INTERFACE CEGUI_STATIC)
# The renderer's few D3DX calls are the project's own, so the plug-in needs no d3dx9_43.dll.
set(_d3dx ${PROJECT_SOURCE_DIR}/src/ui/cegui/core/d3d9/d3dx)
add_library(korvane_d3dx STATIC ${_d3dx}/D3dxMath.cpp ${_d3dx}/D3dxTexture.cpp)
target_link_libraries(korvane_d3dx PUBLIC d3d9)
# Static CEGUI libraries refer to each other both ways: one link group.
target_link_libraries(korvane_cegui_d3d9 INTERFACE
  -Wl,--start-group ${_tp_libs} -Wl,--end-group ${_tp_deps} korvane_d3dx d3d9 winmm)
