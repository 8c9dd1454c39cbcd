# The monkey runs the demonstration in this executable, with its resource
# block behind it; each example gets an executable of its own built from the
# same test and the example's sources, its main renamed, its resources
# behind it.
# The DOS file system the programs see holds the examples' folder's entries
# and the program's own image.
target_link_libraries(${name} PRIVATE tavix_demo)
tavix_add_resources(${name} ${PROJECT_SOURCE_DIR}/app/demo.rc)
target_compile_definitions(${name} PRIVATE TAVIX_MONKEY_ROOT="${PROJECT_SOURCE_DIR}/examples"
                                           TAVIX_MONKEY_RESOURCES)
foreach(example windows dialogs cells hello files)
  set(dir ${PROJECT_SOURCE_DIR}/examples/${example})
  file(GLOB example_sources ${dir}/*.cpp)
  list(FILTER example_sources EXCLUDE REGEX "_test\\.cpp$")
  set(monkey monkey_${example}_test)
  add_executable(${monkey} ${CMAKE_CURRENT_SOURCE_DIR}/reliability/monkey_test.cpp
                           ${example_sources})
  target_link_libraries(${monkey} PRIVATE tavix_testing GTest::gtest_main)
  target_compile_definitions(${monkey} PRIVATE TAVIX_MONKEY_EXAMPLE
                                              TAVIX_MONKEY_ROOT="${PROJECT_SOURCE_DIR}/examples")
  # examples/windows opens the file chooser of examples/files.
  if(example STREQUAL "windows")
    target_sources(${monkey} PRIVATE ${PROJECT_SOURCE_DIR}/examples/files/chooser.cpp)
    target_include_directories(${monkey} PRIVATE ${PROJECT_SOURCE_DIR}/examples/files)
  endif()
  set_source_files_properties(${dir}/main.cpp TARGET_DIRECTORY ${monkey}
                              PROPERTIES COMPILE_DEFINITIONS main=ProgramMain)
  if(example STREQUAL "cells")
    target_compile_definitions(${monkey} PRIVATE TAVIX_MONKEY_KEY_PERCENT=3)
  endif()
  if(EXISTS ${dir}/${example}.rc)
    tavix_add_resources(${monkey} ${dir}/${example}.rc)
    target_compile_definitions(${monkey} PRIVATE TAVIX_MONKEY_RESOURCES)
  endif()
  gtest_discover_tests(${monkey} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${example}.")
endforeach()
