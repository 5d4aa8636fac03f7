# Warnings every target of ours is built with; third-party code is built without them.
add_library(sorvo_warnings INTERFACE)
target_compile_options(sorvo_warnings INTERFACE -Wall -Wextra -Wshadow)

if(SORVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SORVO_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets get libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SORVO_WINDOWS)
  # A static runtime: Sorvo.exe and the test programs run without any DLL of the compiler.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600)
endif()

# Nearly every file of the Windows libraries starts from the platform's headers, which cost more
# to parse than the file itself: they are parsed once per tree, into a header every library
# reuses (they are built with the same options). PORTABLE lists portable files of the library
# that must not see them (windows.h defines min, max and other common words as macros).
if(SORVO_WINDOWS)
  add_library(sorvo_platform_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/sorvo_platform_headers.cpp)
  target_link_libraries(sorvo_platform_headers PRIVATE sorvo_warnings)
  target_precompile_headers(sorvo_platform_headers PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:<winsock2.h$<ANGLE-R>>
    $<$<COMPILE_LANGUAGE:CXX>:<windows.h$<ANGLE-R>>
    $<$<COMPILE_LANGUAGE:CXX>:<commctrl.h$<ANGLE-R>>
    $<$<COMPILE_LANGUAGE:CXX>:<string$<ANGLE-R>>
    $<$<COMPILE_LANGUAGE:CXX>:<vector$<ANGLE-R>>)
endif()

function(sorvo_precompile_platform_headers target)
  cmake_parse_arguments(P "" "" "PORTABLE" ${ARGN})
  if(NOT SORVO_WINDOWS)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM sorvo_platform_headers)
  if(P_PORTABLE)
    set_source_files_properties(${P_PORTABLE} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# A library of many files is compiled eight files to a unit, as the test programs are: each
# compiler run first loads the standard headers, and in the Windows trees the platform's
# precompiled ones (about a second of processor time, half of it the system's), which costs more
# than most of the files themselves. So the files of such a library keep their file-scope helpers
# apart: a name defined in an anonymous namespace is defined once in the library.
function(sorvo_unity_library target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()
