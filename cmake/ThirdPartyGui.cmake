# The GUI library for the Windows builds, from the release tarballs in third_party/ (mingw-w64 has no
# CEGUI): FreeType and Expat, then a static CEGUI with the Direct3D 9 renderer, the STB image codec, the
# Expat parser and FreeType fonts. Built once per build folder (so once per toolchain); the stamps make
# later builds free. Gives the interface target korvane_cegui_d3d9.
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

set(_tp_common
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${_tp_install}
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
  -Wno-dev)

ExternalProject_Add(tp_freetype
  URL ${_tp_src}/freetype-2.13.3.tar.xz URL_HASH SHA256=${_tp_sha_freetype}
  PREFIX ${_tp_prefix} DOWNLOAD_EXTRACT_TIMESTAMP ON
  CMAKE_ARGS ${_tp_common} -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  BUILD_BYPRODUCTS ${_tp_install}/lib/libfreetype.a
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

ExternalProject_Add(tp_expat
  URL ${_tp_src}/expat-2.6.4.tar.xz URL_HASH SHA256=${_tp_sha_expat}
  PREFIX ${_tp_prefix} DOWNLOAD_EXTRACT_TIMESTAMP ON
  CMAKE_ARGS ${_tp_common} -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
  BUILD_BYPRODUCTS ${_tp_install}/lib/libexpat.a
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

# Only the static libraries the plug-in links are built: samples, scripting and other renderers are off.
set(_cegui_libs CEGUIDirect3D9Renderer-0_Static CEGUICoreWindowRendererSet_Static CEGUIExpatParser_Static
  CEGUISTBImageCodec_Static CEGUIBase-0_Static)
set(_cegui_bin ${_tp_prefix}/src/tp_cegui-build)
set(_cegui_files)
foreach(lib ${_cegui_libs})
  list(APPEND _cegui_files ${_cegui_bin}/lib/lib${lib}.a)
endforeach()
set(_cegui_targets)
foreach(lib ${_cegui_libs})
  list(APPEND _cegui_targets --target ${lib})
endforeach()
set(_sysroot ${CMAKE_FIND_ROOT_PATH})
ExternalProject_Add(tp_cegui
  URL ${_tp_src}/cegui-0.8.7.tar.xz URL_HASH SHA256=${_tp_sha_cegui}
  PREFIX ${_tp_prefix} DOWNLOAD_EXTRACT_TIMESTAMP ON
  DEPENDS tp_freetype tp_expat
  CMAKE_ARGS ${_tp_common}
    -DCEGUI_BUILD_STATIC_CONFIGURATION=ON -DCEGUI_BUILD_SHARED_LIBS=OFF
    -DCEGUI_SAMPLES_ENABLED=OFF -DCEGUI_BUILD_PYTHON_MODULES=OFF -DCEGUI_BUILD_LUA_MODULE=OFF
    -DCEGUI_BUILD_RENDERER_OPENGL=OFF -DCEGUI_BUILD_RENDERER_OPENGL3=OFF -DCEGUI_BUILD_RENDERER_NULL=OFF
    -DCEGUI_BUILD_RENDERER_DIRECT3D10=OFF -DCEGUI_BUILD_RENDERER_DIRECT3D11=OFF
    -DCEGUI_BUILD_RENDERER_DIRECT3D9=ON -DDIRECTXSDK_FOUND=TRUE -DDIRECTXSDK_MAX_D3D=9
    -DDIRECTXSDK_H_PATH=${_sysroot}/include
    -DCEGUI_BUILD_IMAGECODEC_STB=ON -DCEGUI_BUILD_IMAGECODEC_SILLY=OFF -DCEGUI_BUILD_XMLPARSER_EXPAT=ON
    -DCEGUI_HAS_FREETYPE=ON -DCEGUI_HAS_PCRE_REGEX=OFF
    -DFREETYPE_H_PATH_ft2build=${_tp_install}/include/freetype2
    -DFREETYPE_H_PATH_ftconfig=${_tp_install}/include/freetype2
    -DFREETYPE_LIB=${_tp_install}/lib/libfreetype.a -DFREETYPE_LIB_STATIC=${_tp_install}/lib/libfreetype.a
    -DEXPAT_H_PATH=${_tp_install}/include -DEXPAT_LIB=${_tp_install}/lib/libexpat.a
    -DEXPAT_LIB_STATIC=${_tp_install}/lib/libexpat.a
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> ${_cegui_targets}
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${_cegui_files}
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)

ExternalProject_Get_Property(tp_cegui SOURCE_DIR)
set(KORVANE_CEGUI_SOURCE_DIR ${SOURCE_DIR})
set(KORVANE_CEGUI_DATA_DIR ${SOURCE_DIR}/datafiles)
# Include folders must exist at configure time for an imported target.
file(MAKE_DIRECTORY ${SOURCE_DIR}/cegui/include ${_cegui_bin}/cegui/include)

add_library(korvane_cegui_d3d9 INTERFACE)
add_dependencies(korvane_cegui_d3d9 tp_cegui)
target_include_directories(korvane_cegui_d3d9 SYSTEM INTERFACE ${SOURCE_DIR}/cegui/include ${_cegui_bin}/cegui/include)
target_compile_definitions(korvane_cegui_d3d9 INTERFACE CEGUI_STATIC)
# Static CEGUI libraries refer to each other both ways: one link group.
target_link_libraries(korvane_cegui_d3d9 INTERFACE
  -Wl,--start-group ${_cegui_files} -Wl,--end-group
  ${_tp_install}/lib/libexpat.a ${_tp_install}/lib/libfreetype.a d3d9 d3dx9_43 winmm)
