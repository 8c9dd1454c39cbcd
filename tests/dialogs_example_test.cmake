# examples/dialogs driven in a pty by typed keys and SGR mouse reports.
tavix_use_pty_harness(${name})
add_dependencies(${name} dialogs)
target_compile_definitions(${name} PRIVATE TAVIX_DIALOGS_EXAMPLE="$<TARGET_FILE:dialogs>")
