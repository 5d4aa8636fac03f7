# Third-party libraries, all from Debian packages, as imported targets:
#   sorvo::zlib, sorvo::lzo2, sorvo::boost_regex (header-only), and GTest::gtest / GTest::gtest_main.
# Natively they are the installed libraries. For Windows zlib comes from libz-mingw-w64-dev,
# LZO is compiled from Debian's lzo2 source package and GoogleTest from /usr/src/googletest.

set(SORVO_DEPS_DIR ${CMAKE_BINARY_DIR}/_deps)
file(MAKE_DIRECTORY ${SORVO_DEPS_DIR})

# --- zlib (statically linked into the Windows program)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
add_library(sorvo::zlib ALIAS ZLIB::ZLIB)

# --- Boost.Regex, header-only through boost::basic_regex
find_path(SORVO_BOOST_HEADERS boost/regex.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(sorvo_boost_regex INTERFACE)
if(SORVO_WINDOWS)
  # /usr/include must never be on the cross compiler's path (glibc headers break it):
  # a folder that holds only a link to the boost headers takes its place.
  set(boost_only ${SORVO_DEPS_DIR}/boost-include)
  file(MAKE_DIRECTORY ${boost_only})
  if(NOT EXISTS ${boost_only}/boost)
    file(CREATE_LINK ${SORVO_BOOST_HEADERS}/boost ${boost_only}/boost SYMBOLIC)
  endif()
  target_include_directories(sorvo_boost_regex SYSTEM INTERFACE ${boost_only})
else()
  target_include_directories(sorvo_boost_regex SYSTEM INTERFACE ${SORVO_BOOST_HEADERS})
endif()
target_compile_definitions(sorvo_boost_regex INTERFACE BOOST_REGEX_STANDALONE_HEADER_ONLY BOOST_REGEX_NO_LIB)
add_library(sorvo::boost_regex ALIAS sorvo_boost_regex)

# --- LZO
if(SORVO_WINDOWS)
  set(lzo_src_root ${SORVO_DEPS_DIR}/lzo2-source)
  file(GLOB lzo_dirs LIST_DIRECTORIES true ${lzo_src_root}/lzo2-*)
  if(NOT lzo_dirs)
    file(MAKE_DIRECTORY ${lzo_src_root})
    message(STATUS "Fetching Debian's lzo2 source package")
    execute_process(COMMAND apt-get source -qq lzo2
                    WORKING_DIRECTORY ${lzo_src_root}
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    file(GLOB lzo_dirs LIST_DIRECTORIES true ${lzo_src_root}/lzo2-*)
    if(NOT rc EQUAL 0 OR NOT lzo_dirs)
      message(FATAL_ERROR "apt-get source lzo2 failed: run scripts/setup.sh (it adds the deb-src entry)")
    endif()
  endif()
  list(GET lzo_dirs 0 lzo_dir)
  file(GLOB lzo_sources ${lzo_dir}/src/*.c)
  add_library(sorvo_lzo2 STATIC ${lzo_sources})
  target_include_directories(sorvo_lzo2 SYSTEM PUBLIC ${lzo_dir}/include)
  target_include_directories(sorvo_lzo2 PRIVATE ${lzo_dir}/src)
  set_target_properties(sorvo_lzo2 PROPERTIES C_VISIBILITY_PRESET default)
else()
  find_path(SORVO_LZO_INCLUDE lzo/lzo1x.h REQUIRED)
  find_library(SORVO_LZO_LIBRARY NAMES lzo2 REQUIRED)
  add_library(sorvo_lzo2 INTERFACE)
  target_include_directories(sorvo_lzo2 SYSTEM INTERFACE ${SORVO_LZO_INCLUDE})
  target_link_libraries(sorvo_lzo2 INTERFACE ${SORVO_LZO_LIBRARY})
endif()
add_library(sorvo::lzo2 ALIAS sorvo_lzo2)

# --- GoogleTest and Google Benchmark
if(SORVO_WINDOWS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${SORVO_DEPS_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own build defines the GTest:: names the native package provides.
  set(SORVO_BENCHMARKS OFF)
else()
  find_package(GTest REQUIRED)
  if(SORVO_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
endif()
