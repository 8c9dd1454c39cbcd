# The compiler's tests link its core and read the scripts of the source tree.
target_link_libraries(${name} PRIVATE tavix_rc)
target_compile_definitions(${name} PRIVATE TAVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
