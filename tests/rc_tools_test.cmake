# The tools' tests run the built tavix-rc and tavix-reslist.
add_dependencies(${name} tavix-rc tavix-reslist)
target_link_libraries(${name} PRIVATE tavix_rc)
target_compile_definitions(${name} PRIVATE
  TAVIX_RC="$<TARGET_FILE:tavix-rc>"
  TAVIX_RESLIST="$<TARGET_FILE:tavix-reslist>")
