# The demonstration's procedures, and its resource block behind this test
# executable as it is behind mdidemo.
target_link_libraries(${name} PRIVATE tavix_demo)
tavix_add_resources(${name} ${PROJECT_SOURCE_DIR}/app/demo.rc)
