# varnel_add_qtests(LIBS <libraries...> [SOURCES <shared sources...>] TESTS <names...>)
# Each name is a tst_<name>.cpp of the calling folder that becomes one Qt Test
# program and one CTest test of the same name. Widget tests run headless on the
# offscreen platform; each test keeps the program's settings in a folder of its
# own in the build tree, never in the user's.
function(varnel_add_qtests)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;TESTS" ${ARGN})
  if(NOT ARG_TESTS)
    message(FATAL_ERROR "varnel_add_qtests: no TESTS given")
  endif()
  foreach(name ${ARG_TESTS})
    add_executable(${name} ${name}.cpp ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test varnel_test_support ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE VARNEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                               VARNEL_PLUGIN_BUILD_DIR="${VARNEL_PLUGIN_BUILD_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-config"
      TIMEOUT 300)
  endforeach()
endfunction()
