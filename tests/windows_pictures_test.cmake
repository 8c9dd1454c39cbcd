# examples/windows's program, with its resource block behind this test
# executable as it is behind the example.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/windows/windows_example.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/windows)
tavix_add_resources(${name} ${PROJECT_SOURCE_DIR}/examples/windows/windows.rc)
# Its Window menu opens the file chooser of examples/files.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/files/chooser.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/files)
