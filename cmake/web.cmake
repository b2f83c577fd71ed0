# The browser page of the game: the program as skirmora.js + skirmora.wasm, the game folder's data pack and
# language packs in the package skirmora.data (mounted at the program folder, "/"), and the page's own
# index.html, in ${CMAKE_BINARY_DIR}/page.
set(SKIRMORA_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(SKIRMORA_WEB_DIR ${PROJECT_SOURCE_DIR}/src/platform/web)

function(skirmora_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKIRMORA_PAGE_DIR} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # The page starts the program itself once the data is in, so it can say so first.
    -sINVOKE_RUN=0 "-sEXPORTED_RUNTIME_METHODS=['callMain']"
    "--pre-js=${SKIRMORA_WEB_DIR}/page.js"
    "--preload-file=${SKIRMORA_GAME_DIR}/Skirmora.data@/Skirmora.data"
    "--preload-file=${SKIRMORA_GAME_DIR}/Skirmora.languages@/Skirmora.languages")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SKIRMORA_WEB_DIR}/page.js)
  if(SKIRMORA_CONTENT_FROM)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SKIRMORA_CONTENT_FROM}/Skirmora.data)
  endif()
  # tools/ defines the copy after src/ asks for the page, so the dependency is named, not looked up.
  if(NOT SKIRMORA_CONTENT AND SKIRMORA_CONTENT_FROM)
    add_dependencies(${target} skirmora_content_copy)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SKIRMORA_WEB_DIR}/index.html ${SKIRMORA_PAGE_DIR}/index.html
    VERBATIM)
endfunction()
