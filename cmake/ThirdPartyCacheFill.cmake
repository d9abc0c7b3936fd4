# Fills a cache entry of the GUI library from a finished build:
#   cmake -DINSTALL=<FreeType/Expat prefix> -DSOURCE=<CEGUI source> -DBINARY=<CEGUI build> -DCACHE=<entry> -P ...
# The entry counts only once "complete" is written, so an interrupted fill is redone by the next build.
foreach(v INSTALL SOURCE BINARY CACHE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "ThirdPartyCacheFill.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE ${CACHE}/complete)
file(MAKE_DIRECTORY ${CACHE}/lib ${CACHE}/include)
file(COPY ${INSTALL}/lib/libexpat.a ${INSTALL}/lib/libfreetype.a DESTINATION ${CACHE}/lib)
file(COPY ${INSTALL}/include/ DESTINATION ${CACHE}/include)
file(GLOB _libs ${BINARY}/lib/*.a)
file(COPY ${_libs} DESTINATION ${CACHE}/lib)
file(COPY ${SOURCE}/cegui/include/ ${BINARY}/cegui/include/ DESTINATION ${CACHE}/include
  FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
file(COPY ${SOURCE}/datafiles/ DESTINATION ${CACHE}/datafiles)
file(WRITE ${CACHE}/complete "")
