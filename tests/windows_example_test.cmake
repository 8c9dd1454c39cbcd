# examples/windows driven in a pty by typed keys and SGR mouse reports.
find_path(VTERM_INCLUDE_DIR vterm.h REQUIRED)
find_library(VTERM_LIBRARY vterm REQUIRED)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/pty_terminal.cpp)
target_include_directories(${name} PRIVATE ${VTERM_INCLUDE_DIR})
target_link_libraries(${name} PRIVATE ${VTERM_LIBRARY})
add_dependencies(${name} windows)
target_compile_definitions(${name} PRIVATE TAVIX_WINDOWS_EXAMPLE="$<TARGET_FILE:windows>")
