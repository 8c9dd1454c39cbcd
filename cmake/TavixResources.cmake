# tavix_add_resources(<target> <script>)
#
# Compiles a resource script with tavix-rc and appends the block to the
# target's executable after every link. The block is also kept as
# <target>.res in the build directory; a change of the script relinks the
# target, so the block behind the executable always matches the script.
# The compiler is tavix::rc: built beside the library, or the installed one
# when the function comes from find_package(tavix).
function(tavix_add_resources target script)
  get_filename_component(script_path ${script} ABSOLUTE)
  set(block ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  add_custom_command(
    OUTPUT ${block}
    COMMAND tavix::rc ${script_path} -o ${block}
    DEPENDS tavix::rc ${script_path}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  add_custom_target(${target}_resources DEPENDS ${block})
  add_dependencies(${target} ${target}_resources)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${block})
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND tavix::rc ${script_path} --append $<TARGET_FILE:${target}>
    COMMENT "Appending resources to ${target}"
    VERBATIM)
endfunction()
