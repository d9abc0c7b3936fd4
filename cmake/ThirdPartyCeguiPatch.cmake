# Patches the GUI library's sources before its configure: cmake -DSOURCE=<CEGUI source> -P ...
# Config.h.in names the build folder as the place of loadable modules on Windows; the plug-in links
# every module statically, and the path would end up inside the DLL. The library's own default stays.
file(READ ${SOURCE}/cegui/include/CEGUI/Config.h.in _config)
string(REPLACE "#   define CEGUI_MODULE_DIR \"\${CMAKE_BINARY_DIR}/bin/\"" "#   define CEGUI_MODULE_DIR \"./bin/\""
  _patched "${_config}")
string(REPLACE "#   define CEGUI_MODULE_DIR \"\${CMAKE_INSTALL_PREFIX}/\${CEGUI_MODULE_INSTALL_DIR}/\""
  "#   define CEGUI_MODULE_DIR \"./bin/\"" _patched "${_patched}")
if(_patched STREQUAL _config AND NOT _config MATCHES "define CEGUI_MODULE_DIR \"./bin/\"")
  message(FATAL_ERROR "Config.h.in of the GUI library has no module folder to patch")
endif()
file(WRITE ${SOURCE}/cegui/include/CEGUI/Config.h.in "${_patched}")
