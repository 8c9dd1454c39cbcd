# Real programs on the terminal machine in a pty, read through libvterm.
tavix_use_pty_harness(${name})
add_dependencies(${name} mdidemo windows dialogs)
target_compile_definitions(${name} PRIVATE TAVIX_MDIDEMO="$<TARGET_FILE:mdidemo>"
                                           TAVIX_WINDOWS_EXAMPLE="$<TARGET_FILE:windows>"
                                           TAVIX_DIALOGS_EXAMPLE="$<TARGET_FILE:dialogs>")
