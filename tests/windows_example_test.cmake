# examples/windows driven in a pty by typed keys and SGR mouse reports.
tavix_use_pty_harness(${name})
add_dependencies(${name} windows)
target_compile_definitions(${name} PRIVATE TAVIX_WINDOWS_EXAMPLE="$<TARGET_FILE:windows>")
