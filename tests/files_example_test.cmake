# examples/files driven in a pty by typed keys and SGR mouse reports.
tavix_use_pty_harness(${name})
add_dependencies(${name} files)
target_compile_definitions(${name} PRIVATE TAVIX_FILES_EXAMPLE="$<TARGET_FILE:files>")
