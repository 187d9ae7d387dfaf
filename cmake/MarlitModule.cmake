# marlit_module(<name> [DEPS libs...] [TEST_DEPS libs...])
# One static library from the *.cpp of the current folder, and, when a tests/
# folder exists, one GoogleTest executable <name>_tests from tests/*.cpp.
function(marlit_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(MARLIT_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB test_srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(test_srcs)
      add_executable(${name}_tests ${test_srcs})
      set_target_properties(${name}_tests PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} marlit_test_main)
      # Tests find the sources and dist/ through this, not __FILE__, which a
      # compiler cache may leave relative.
      target_compile_definitions(${name}_tests PRIVATE MARLIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        # Listing a binary's tests on a loaded machine: the tests' wait
        # limit (testsupport/main/WaitLimit.h), in seconds.
        DISCOVERY_TIMEOUT 600
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
endfunction()
