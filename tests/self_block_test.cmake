# This test executable carries a resource block behind its image, appended
# by the build as an application's would be.
tavix_add_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/res/self_block.rc)
