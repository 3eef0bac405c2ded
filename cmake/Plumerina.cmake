# plumerina_expose(TARGET FOLDER): the target and its dependants include the folder's headers by
# their path from the source root ("runtime/value/Value.h"), through an include root that holds
# that folder alone. No target sees the whole tree, so a file that includes a folder its target
# does not link fails to compile: the layers are kept by the build, not by discipline.
function(plumerina_expose name folder)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# plumerina_library(NAME folder DEPS ...): one static library of the .cpp files of a folder,
# exposing that folder's headers to its dependants.
function(plumerina_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  plumerina_expose(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# plumerina_test(NAME SOURCES ... LIBS ... LABEL unit|e2e): a GoogleTest program registered with CTest.
function(plumerina_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Tests reach the shared fixtures of tests/ besides what they link.
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/include/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL}
    ENVIRONMENT "PLUMERINA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "PLUMERINA_BINARY_DIR=set:${PROJECT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# plumerina_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark program in bench/.
function(plumerina_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/include/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()

# The include roots of the tests' and the benchmarks' own shared fixtures.
foreach(folder IN ITEMS tests bench)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${PROJECT_BINARY_DIR}/include/${folder}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_BINARY_DIR}/include/${folder}/${folder}
      SYMBOLIC)
  endif()
endforeach()
