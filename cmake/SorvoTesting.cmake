# Test, benchmark and fuzz targets.
#
# sorvo_add_test(name SOURCES ... [LIBS ...] [RESOURCES file.rc] [WINE_VERSION winxp|win7] [DESKTOP])
#   A GoogleTest program. Natively each test case becomes a CTest entry; in the sanitizer build
#   the program is one. In the Windows build the program is one CTest entry run through
#   scripts/wine-harness.sh in the Wine prefix that
#   the fixture "wine" boots once per test run; the harness judges it by its GoogleTest summary.
#   DESKTOP runs it inside a Wine virtual desktop: without a window manager on the X server, the
#   painted non-client pixels of captioned and sizable windows read back black, so every program
#   that captures frames, dialogs, menus or caption areas needs it.
# sorvo_add_benchmark(name SOURCES ... [LIBS ...])       native builds only, never run as a test
# sorvo_add_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir] [RUNS n])
#   fuzz build only; CTest replays the checked-in corpus and fuzzes a fixed number of runs.

set(SORVO_WINE_HARNESS ${PROJECT_SOURCE_DIR}/scripts/wine-harness.sh)
set(SORVO_WINE_RUN_DIR ${CMAKE_BINARY_DIR}/wine-run)
# Where the tests that start fresh prefixes keep a freshly booted one to copy (a copy costs a
# fifth of a boot's processor time; scripts/wine-harness.sh).
set(SORVO_WINE_PREFIX_CACHE ${CMAKE_BINARY_DIR}/wine-prefix-cache)

if(SORVO_WINDOWS)
  # One Wine prefix and one X server per test run, booted before the first Windows test.
  add_test(NAME wine.setup COMMAND bash ${SORVO_WINE_HARNESS} start ${SORVO_WINE_RUN_DIR} winxp)
  # Its top-level windows are unmanaged, and a program that crashes in it ends at once
  # (SORVO_WINE_UNMANAGED, SORVO_WINE_NO_CRASH_DIALOG; see scripts/wine-harness.sh).
  set_tests_properties(wine.setup PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 ENVIRONMENT "SORVO_WINE_UNMANAGED=1;SORVO_WINE_NO_CRASH_DIALOG=1;SORVO_WINE_PREFIX_CACHE=${SORVO_WINE_PREFIX_CACHE}")
  # The word-capture server (wordcapture/) registered in the prefix: the programs that capture
  # words create its objects through COM. Every Windows test program builds it.
  add_test(NAME wine.register_wordcapture
           COMMAND bash ${SORVO_WINE_HARNESS} register ${SORVO_WINE_RUN_DIR} $<TARGET_FILE:wordcapture>)
  set_tests_properties(wine.register_wordcapture PROPERTIES FIXTURES_SETUP wine DEPENDS wine.setup TIMEOUT 120
                       RESOURCE_LOCK wineprefix)
  add_test(NAME wine.cleanup COMMAND bash ${SORVO_WINE_HARNESS} stop ${SORVO_WINE_RUN_DIR})
  set_tests_properties(wine.cleanup PROPERTIES FIXTURES_CLEANUP wine)
endif()

# Test code (test programs and their support libraries) is compiled without optimisation: the
# code under test keeps its tree's level, and test code compiles two to three times faster
# unoptimised, which is most of every tree's build. A unit of several test files (below) includes
# them, and GCC then takes each for a header and warns of test fixtures in anonymous namespaces,
# which are where a file's own fixtures belong.
function(sorvo_test_code target)
  if(NOT SORVO_FUZZ)  # the fuzz targets' helpers run millions of times
    target_compile_options(${target} PRIVATE -O0 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# GoogleTest's header, and in the Windows build the platform's, cost more to parse than most test
# files themselves: they are parsed once per tree, into a header every test program reuses. No
# test defines a macro that changes them (the Windows version macros come from the command line,
# the same for every target), and winsock2.h must precede windows.h wherever both are used.
if(NOT SORVO_FUZZ)
  set(pch $<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>)
  if(SORVO_WINDOWS)
    set(pch $<$<COMPILE_LANGUAGE:CXX>:<winsock2.h$<ANGLE-R>>
            $<$<COMPILE_LANGUAGE:CXX>:<windows.h$<ANGLE-R>>
            $<$<COMPILE_LANGUAGE:CXX>:<commctrl.h$<ANGLE-R>> ${pch})
  endif()
  add_library(sorvo_test_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/sorvo_test_headers.cpp)
  target_link_libraries(sorvo_test_headers PRIVATE GTest::gtest GTest::gmock sorvo_warnings)
  target_precompile_headers(sorvo_test_headers PRIVATE ${pch})
  sorvo_test_code(sorvo_test_headers)
endif()

# How a test program is compiled; sorvo_add_test does it, and programs that set up their own run
# call it themselves.
function(sorvo_test_program name)
  target_precompile_headers(${name} REUSE_FROM sorvo_test_headers)
  sorvo_test_code(${name})
  # Test files are compiled eight to a unit: each compiler run costs about a second of loading
  # before it reads a line. So the files of one program keep their file-scope helpers apart
  # (shared ones live in the support files, the rest have names of their own).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

function(sorvo_add_test name)
  cmake_parse_arguments(T "DESKTOP" "WINE_VERSION;TIMEOUT" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(SORVO_FUZZ)
    return()  # the fuzz build runs only the fuzz targets
  endif()
  add_executable(${name} ${T_SOURCES} ${T_RESOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock sorvo_warnings)
  sorvo_test_program(${name})
  if(SORVO_WINDOWS)
    add_dependencies(${name} wordcapture)  # the wine fixture registers it
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(SORVO_WINDOWS)
    set(version ${T_WINE_VERSION})
    if(NOT version)
      set(version winxp)
    endif()
    set(desktop)
    if(T_DESKTOP)
      set(desktop --desktop 1280x1024)
    endif()
    add_test(NAME ${name}
             COMMAND bash ${SORVO_WINE_HARNESS} run ${SORVO_WINE_RUN_DIR} --version ${version} ${desktop}
                     $<TARGET_FILE:${name}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${T_TIMEOUT}
                         RESOURCE_LOCK wineprefix)
  else()
    # Each program runs its tests in one process, as the Windows tree does: a process costs more
    # processor time before its first test (a fifth of a second, a third under the sanitizers)
    # than most tests take. One test: --gtest_filter.
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

function(sorvo_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(SORVO_WINDOWS OR SORVO_FUZZ OR SORVO_SANITIZE OR NOT SORVO_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark sorvo_warnings)
endfunction()

# The fuzz tree builds only what its targets need (scripts/test.sh asks for this target).
if(SORVO_FUZZ)
  add_custom_target(sorvo_fuzzers)
endif()
# The random runs are seeded, so a test run repeats the same inputs every time: a test run makes
# this share of each target's runs (in percent); fuzzing for new inputs asks for more.
set(SORVO_FUZZ_RUN_PERCENT 40 CACHE STRING "Percentage of each fuzz target's runs that its test makes")

function(sorvo_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT SORVO_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} sorvo_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(sorvo_fuzzers ${name})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  math(EXPR F_RUNS "(${F_RUNS} * ${SORVO_FUZZ_RUN_PERCENT} + 99) / 100")
  # New inputs go to a scratch folder first, so the checked-in corpus is only read.
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-scratch)
  set(corpus_args)
  if(F_CORPUS)
    list(APPEND corpus_args ${F_CORPUS})
  endif()
  # Every input of the checked-in corpus must finish within a second: the replay runs each once
  # (-runs=0) and fails on the first that takes longer.
  if(F_CORPUS)
    add_test(NAME ${name}.corpus
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                     $<TARGET_FILE:${name}> -runs=0 -timeout=1 -rss_limit_mb=2048 ${corpus_args})
    set_tests_properties(${name}.corpus PROPERTIES TIMEOUT 300)
  endif()
  # The seeded random runs keep a wider limit per input: a mutated input that happens to meet the
  # sanitizer's periodic clean-up of freed memory on a loaded machine can pass a second without
  # being slow itself.
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   $<TARGET_FILE:${name}> -runs=${F_RUNS} -seed=1 -timeout=10 -rss_limit_mb=2048
                   ${scratch} ${corpus_args})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  file(MAKE_DIRECTORY ${scratch})
endfunction()
