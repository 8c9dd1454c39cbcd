# The idle test runs a message loop on the terminal machine in a pty.
add_executable(idle_probe ${CMAKE_CURRENT_SOURCE_DIR}/platform/idle_probe/main.cpp)
target_link_libraries(idle_probe PRIVATE tavix)
tavix_use_pty_harness(${name})
add_dependencies(${name} idle_probe)
target_compile_definitions(${name} PRIVATE TAVIX_IDLE_PROBE="$<TARGET_FILE:idle_probe>")
