# The demonstration's procedures, with the demonstration's resource block
# behind this test executable as it is behind mdidemo.
target_link_libraries(${name} PRIVATE tavix_demo)
tavix_add_resources(${name} ${PROJECT_SOURCE_DIR}/app/demo.rc)
