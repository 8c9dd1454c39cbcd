# mdidemo driven in a pty by typed keys and SGR mouse reports.
tavix_use_pty_harness(${name})
add_dependencies(${name} mdidemo)
target_compile_definitions(${name} PRIVATE TAVIX_MDIDEMO="$<TARGET_FILE:mdidemo>")
