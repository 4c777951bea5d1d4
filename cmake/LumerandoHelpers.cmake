# lum_library(NAME <target> SOURCES <files...> DEPS <libs...>)
# One static library from the files listed (relative to the calling folder). Sources are
# written out so that a stray file never joins a library.
function(lum_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "lum_library(${ARG_NAME}): no SOURCES")
  endif()
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()

# lum_qt_tests(LABEL <label> TESTS <names...> DEPS <libs...>)
# Each name is one Qt Test program made of <name>.cpp in the calling folder, registered with
# CTest and run headless, linked with the shared test helpers (tests/support). Tests find
# their samples through LUM_TEST_DATA.
function(lum_qt_tests)
  cmake_parse_arguments(ARG "" "LABEL" "TESTS;DEPS" ${ARGN})
  foreach(name IN LISTS ARG_TESTS)
    add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} lum_test_support Qt6::Test)
    target_compile_definitions(${name} PRIVATE LUM_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      LABELS "${ARG_LABEL}" TIMEOUT 300)
  endforeach()
endfunction()
