# The sweep's table lives beside the test; the executable carries a resource
# block so that the loaders have something to find through valid handles.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/reliability/invalid_handle_table.cpp)
target_compile_definitions(${name} PRIVATE TAVIX_PUBLIC_HEADER="${PROJECT_SOURCE_DIR}/include/tavix.h")
tavix_add_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/reliability/handles.rc)
