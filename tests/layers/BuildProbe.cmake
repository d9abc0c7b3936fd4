cmake_minimum_required(VERSION 3.25)
# Builds one layer probe; EXPECT=fail wants the compiler to say HEADER is not found, EXPECT=pass a build.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "pass")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but ${HEADER} lies in a layer above")
endif()
string(REPLACE "." "\\." pattern "${HEADER}")
# gcc: "X.h: No such file or directory"; clang: "'X.h' file not found".
if(NOT output MATCHES "${pattern}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${TARGET} failed for another reason than a missing ${HEADER}:\n${output}")
endif()
