# One library per role folder under src/. A folder without sources yet is an interface target, so
# the target and its place in the dependency graph exist before its code does. PUBLIC lists what
# the folder's headers include (its users get it too), PRIVATE what only its sources include;
# scripts/check-deps holds both lists to the includes.
function(qc_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # The browser's side of the platform is built for the web only.
  if(NOT EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/platform/app/web/")
  else()
    # A browser draws into its page's canvas only: no offscreen EGL display.
    list(FILTER sources EXCLUDE REGEX "/platform/render/gl/EglOffscreenTarget.cpp$")
  endif()
  if(sources)
    add_library(qc_${name} STATIC ${sources})
    target_include_directories(qc_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(qc_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(qc_${name} INTERFACE)
    target_include_directories(qc_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(qc_${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

# A test program per module: tests/<module>/*.cpp, each test registered with CTest by name.
function(qc_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE ${ARG_DEPS} qc_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(tests_${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
