# examples/dialogs's program, with its resource block behind this test
# executable as it is behind the example.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/dialogs/dialogs_example.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/examples/dialogs)
tavix_add_resources(${name} ${PROJECT_SOURCE_DIR}/examples/dialogs/dialogs.rc)
