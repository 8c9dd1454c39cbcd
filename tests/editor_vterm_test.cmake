# examples/editor in a pty with libvterm as the terminal.
tavix_use_pty_harness(${name})
add_dependencies(${name} editor)
target_compile_definitions(${name} PRIVATE TAVIX_EDITOR_EXAMPLE="$<TARGET_FILE:editor>")
