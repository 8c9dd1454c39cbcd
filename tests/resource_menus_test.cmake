# This test executable carries a block of menus and accelerator tables
# behind its image, compiled from its script by the build.
tavix_add_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/menu/resource_menus.rc)
