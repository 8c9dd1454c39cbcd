# The out-of-memory test runs examples/windows in a pty with allocations
# failing through a preloaded library, built here without the sanitizers
# (the program's own allocator, sanitized or not, comes after it).
add_library(alloc_fail_shim SHARED ${CMAKE_CURRENT_SOURCE_DIR}/platform/alloc_fail_shim/shim.cpp)
target_compile_options(alloc_fail_shim PRIVATE -fno-sanitize=all)
target_link_options(alloc_fail_shim PRIVATE -fno-sanitize=all)
target_link_libraries(alloc_fail_shim PRIVATE ${CMAKE_DL_LIBS})
tavix_use_pty_harness(${name})
add_dependencies(${name} windows alloc_fail_shim)
target_compile_definitions(${name} PRIVATE TAVIX_WINDOWS_EXAMPLE="$<TARGET_FILE:windows>"
                                           TAVIX_ALLOC_FAIL_SHIM="$<TARGET_FILE:alloc_fail_shim>")
