# The terminal tests run a program on the terminal machine inside a pty and
# read the screen back through libvterm (Debian package libvterm-dev).
# The program is the probe below; further programs are named to the test by
# compile definitions (see terminal_vterm_test.cpp, ProgramsUnderTest).

add_executable(terminal_probe ${CMAKE_CURRENT_SOURCE_DIR}/platform/terminal_probe/main.cpp)
target_link_libraries(terminal_probe PRIVATE tavix)

tavix_use_pty_harness(${name})
add_dependencies(${name} terminal_probe)
target_compile_definitions(${name} PRIVATE TAVIX_TERMINAL_PROBE="$<TARGET_FILE:terminal_probe>")

# examples/cells runs through the same mode tests, and its picture is checked.
add_dependencies(${name} cells)
target_compile_definitions(${name} PRIVATE TAVIX_CELLS_EXAMPLE="$<TARGET_FILE:cells>"
                                           TAVIX_CELLS_READY="Code page 437")
