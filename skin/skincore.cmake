# The portable core of the skinning toolkit, as absolute paths, for skin/CMakeLists.txt and for
# tools/skinbuild when that is configured on its own.
set(skin_core_dir ${CMAKE_CURRENT_LIST_DIR})
set(skin_core_sources)
foreach(src
    skinmemorystream.cpp skinsyscolor.cpp skinfields.cpp skinobject.cpp skinrecordio.cpp
    skinrecords.cpp skindatamanager.cpp skinlink_portable.cpp
    image/memoryfilehandler.cpp image/dibimage.cpp image/dibimage_geometry.cpp
    image/bmpcodec.cpp image/tgacodec.cpp)
  list(APPEND skin_core_sources ${skin_core_dir}/${src})
endforeach()
