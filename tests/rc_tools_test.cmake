# The tools' tests run the built tavix-rc and tavix-reslist, the last also
# with a library preloaded that makes large allocations fail.
add_library(tavix_fail_large_new MODULE ${CMAKE_CURRENT_SOURCE_DIR}/res/fail_large_new.cpp)
target_link_libraries(tavix_fail_large_new PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${name} tavix-rc tavix-reslist tavix_fail_large_new)
target_link_libraries(${name} PRIVATE tavix_rc)
target_compile_definitions(${name} PRIVATE
  TAVIX_RC="$<TARGET_FILE:tavix-rc>"
  TAVIX_RESLIST="$<TARGET_FILE:tavix-reslist>"
  TAVIX_FAIL_LARGE_NEW="$<TARGET_FILE:tavix_fail_large_new>")
