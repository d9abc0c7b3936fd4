# Speaks every phrase of phrases.tsv ("file<TAB>text", one header line) into OUTPUT/<file> with espeak-ng,
# trims the leading and trailing silence with sox (when given) and prints the sample lengths.
#   cmake -DESPEAK=... [-DSOX=... -DSOXI=...] -DPHRASES=... -DOUTPUT=... -P generate.cmake
foreach(var ESPEAK PHRASES OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "generate.cmake needs -D${var}=...")
  endif()
endforeach()

# A co-driver reads fast and flat: a British male voice at 250 words a minute, pitched low. Calls are
# one phrase each ("hairpin left", "one fifty"), so each sample is one breath without pauses.
set(voice -v en-gb+m3 -s 250 -p 38 -g 0)
# Silence below 1 % for more than 20 ms at either end is cut: a queued call starts speaking at once.
set(trim silence 1 0.02 1% reverse silence 1 0.02 1% reverse)

file(MAKE_DIRECTORY "${OUTPUT}")
file(STRINGS "${PHRASES}" lines ENCODING UTF-8)
list(POP_FRONT lines)  # the header
set(lengths "")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([^\t]+)\t(.+)$")
    message(FATAL_ERROR "${PHRASES}: not \"file<TAB>text\": ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  if(name MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${name}")
    message(FATAL_ERROR "${PHRASES}: file names stay inside the package: ${name}")
  endif()
  get_filename_component(folder "${OUTPUT}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(target "${OUTPUT}/${name}")
  if(text STREQUAL "(silence)")
    # A sample that says nothing: for notes that must not fall back to the host's own sample.
    if(NOT SOX)
      continue()
    endif()
    execute_process(COMMAND "${SOX}" -n -r 22050 -c 1 -b 16 "${target}" trim 0 0.01
                    RESULT_VARIABLE result ERROR_VARIABLE error)
  elseif(SOX)
    execute_process(COMMAND "${ESPEAK}" ${voice} -w "${target}.raw.wav" "${text}"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${SOX}" "${target}.raw.wav" "${target}" ${trim}
                    RESULT_VARIABLE result ERROR_VARIABLE error)
    file(REMOVE "${target}.raw.wav")
  else()
    execute_process(COMMAND "${ESPEAK}" ${voice} -w "${target}" "${text}"
                    RESULT_VARIABLE result ERROR_VARIABLE error)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "speaking ${name} failed: ${error}")
  endif()
  if(SOXI)
    execute_process(COMMAND "${SOXI}" -D "${target}" OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE)
    math(EXPR ms "0")
    if(seconds MATCHES "^([0-9]+)\\.([0-9][0-9][0-9])")
      math(EXPR ms "${CMAKE_MATCH_1} * 1000 + 1${CMAKE_MATCH_2} - 1000")
    endif()
    # Zero-padded so that a natural sort is a numeric one.
    string(LENGTH "${ms}" digits)
    math(EXPR missing "5 - ${digits}")
    string(REPEAT "0" "${missing}" pad)
    list(APPEND lengths "${pad}${ms}:${name}")
  endif()
endforeach()

list(LENGTH lengths count)
if(count GREATER 0)
  list(SORT lengths COMPARE NATURAL)
  math(EXPR middle "${count} / 2")
  math(EXPR last "${count} - 1")
  list(GET lengths ${middle} median)
  list(GET lengths ${last} longest)
  foreach(which median longest)
    string(REGEX MATCH "^0*([0-9]+):(.*)$" _ "${${which}}")
    set(${which}_ms "${CMAKE_MATCH_1}")
    set(${which}_name "${CMAKE_MATCH_2}")
  endforeach()
  message(STATUS "Voice package: ${count} samples in ${OUTPUT}; length median ${median_ms} ms, "
                 "longest ${longest_ms} ms (${longest_name})")
else()
  message(STATUS "Voice package spoken into ${OUTPUT} (sample lengths need soxi)")
endif()
