# quorva_embed_text(TARGET SYMBOL FILE): compiles the text of FILE into TARGET as
# `extern const char SYMBOL[]`, so resources stay readable files in the tree.
# Call it from the top-level directory, where the target is defined.
function(quorva_embed_text target symbol file)
  set(out ${CMAKE_BINARY_DIR}/generated/resources/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
