# Writes the header through which the server, the helper and the tests know the readers' names:
# WORDCAPTURE_READER32_NAME and WORDCAPTURE_READER64_NAME, each the name its name file holds, or
# L"" for a size this tree has no reader of (wordcapture/CMakeLists.txt, readername.cmake).
#
#   cmake "-DNAME_FILES=a/wordreader32.name;b/wordreader64.name" -DHEADER=readername.h -P readerheader.cmake
#
# Rewritten only when it changes.
cmake_minimum_required(VERSION 3.21)

set(text "// Made by the build from the readers' name files (wordcapture/cmake/readerheader.cmake).\n#pragma once\n")
foreach(bits 32 64)
  set(name "")
  foreach(file IN LISTS NAME_FILES)
    get_filename_component(base "${file}" NAME)
    if(base STREQUAL "wordreader${bits}.name")
      file(STRINGS "${file}" name LIMIT_COUNT 1)
    endif()
  endforeach()
  string(APPEND text "#define WORDCAPTURE_READER${bits}_NAME L\"${name}\"\n")
endforeach()
set(old "")
if(EXISTS "${HEADER}")
  file(READ "${HEADER}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${HEADER}" "${text}")
endif()
