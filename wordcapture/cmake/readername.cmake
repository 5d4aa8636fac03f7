# Puts a reader beside the server under its name and writes that name into a name file
# (wordcapture/CMakeLists.txt): the file the server's header, the packaging and the export check
# take the name from.
#
#   cmake -DREADER=linked.dll -DPREFIX=wordreader64- -DNAME_FILE=folder/wordreader64.name -P readername.cmake
#       names the linked reader: PREFIX, the first 16 hexadecimal digits of the SHA-256 of its bytes,
#       ".dll". Any change of the reader changes its name; an unchanged reader keeps it.
#   cmake -DTAKE=other/wordreader64.name -DNAME_FILE=folder/wordreader64.name -P readername.cmake
#       takes a reader another tree named, under the name that tree gave it.
#
# A name file holds one line, the reader's file name. It is rewritten only when the name changes,
# so that what is compiled from it is not built again for nothing. The copies of earlier names are
# left where they are: they are not this build's, and nothing packs them.
cmake_minimum_required(VERSION 3.21)

get_filename_component(folder "${NAME_FILE}" DIRECTORY)
if(DEFINED TAKE)
  file(STRINGS "${TAKE}" name LIMIT_COUNT 1)
  get_filename_component(from "${TAKE}" DIRECTORY)
  set(source "${from}/${name}")
else()
  file(SHA256 "${READER}" hash)
  string(SUBSTRING "${hash}" 0 16 version)
  set(name "${PREFIX}${version}.dll")
  set(source "${READER}")
endif()
if(NOT name MATCHES "^wordreader(32|64)-[0-9a-f]+\\.dll$" OR NOT EXISTS "${source}")
  message(FATAL_ERROR "readername: no reader named \"${name}\" at ${source}")
endif()

file(COPY_FILE "${source}" "${folder}/${name}" ONLY_IF_DIFFERENT)
set(old "")
if(EXISTS "${NAME_FILE}")
  file(STRINGS "${NAME_FILE}" old LIMIT_COUNT 1)
endif()
if(NOT old STREQUAL name)
  file(WRITE "${NAME_FILE}" "${name}\n")
endif()
