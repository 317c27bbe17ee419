# Helpers shared by every subsystem's CMakeLists.
#
# Sources are gathered by glob (CONFIGURE_DEPENDS) so that a new module is a new file, not an edit of a
# shared build file.

# mj_glob_sources(<out-var> <dir>...): every .cpp/.c directly in the directories; sub-directories
# are libraries of their own with their own CMakeLists.txt.
function(mj_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# mj_add_tests(<prefix> LIBS <libs...>): one GoogleTest executable per *_test.cpp in the current
# directory, registered with CTest test by test. Files named *_support.cpp are linked into every
# executable of the directory. Test names in CTest are "<prefix>.<Suite>.<Test>"; files named
# *_release_test.cpp carry the label release_only (skipped by the sanitizer builds).
function(mj_add_tests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src} ${support})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE MJ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                                 MJ_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # One label and one environment entry each: list-valued properties do not survive test discovery.
    # scripts/test also exports MJ_SOUND=0 for every run.
    set(label ${prefix})
    if(name MATCHES "_release_test$")
      # Too slow under the sanitizers: runs in the release build only.
      set(label release_only)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}."
                         PROPERTIES ENVIRONMENT "MJ_HEADLESS=1" LABELS "${label}")
  endforeach()
endfunction()

# mj_add_fuzzer(<name> <source> LIBS <libs...>): a libFuzzer target, built only with MJ_FUZZ (clang).
function(mj_add_fuzzer name src)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT MJ_FUZZ)
    return()
  endif()
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # scripts/test starts every fuzzer from the top of the build directory.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
