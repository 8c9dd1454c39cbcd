# mdidemo run inside tmux (Debian package tmux).
add_dependencies(${name} mdidemo)
target_compile_definitions(${name} PRIVATE TAVIX_MDIDEMO="$<TARGET_FILE:mdidemo>")
