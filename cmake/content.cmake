# The content pack: the generator tool, and a build step that runs it into the assets folder.
# The step depends on the tool binary, so the pack is made again only when a generator changes.
if(TARGET orvane_content)
  # Same bytes on every machine: no fused multiply-add contraction in the generators.
  target_compile_options(orvane_content PRIVATE -ffp-contract=off)

  add_executable(orvane_contentgen ${CMAKE_SOURCE_DIR}/tools/contentgen/main.cpp)
  target_link_libraries(orvane_contentgen PRIVATE orvane_content)

  # Hand-made files under assets/sprites, assets/se and assets/bgm replace generated pieces of the same path.
  file(GLOB_RECURSE ORVANE_CONTENT_OVERRIDES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/assets/sprites/* ${CMAKE_SOURCE_DIR}/assets/se/* ${CMAKE_SOURCE_DIR}/assets/bgm/*)
  set(ORVANE_CONTENT_STAMP ${ORVANE_ASSETS_DIR}/.content-pack.stamp)
  add_custom_command(
    OUTPUT ${ORVANE_CONTENT_STAMP}
    COMMAND $<TARGET_FILE:orvane_contentgen> ${ORVANE_ASSETS_DIR}
            --contact-sheets ${CMAKE_BINARY_DIR}/contact-sheets --overrides ${CMAKE_SOURCE_DIR}/assets
    COMMAND ${CMAKE_COMMAND} -E touch ${ORVANE_CONTENT_STAMP}
    DEPENDS orvane_contentgen ${ORVANE_CONTENT_OVERRIDES}
    COMMENT "Generating the content pack into ${ORVANE_ASSETS_DIR}"
    VERBATIM)
  add_custom_target(orvane_content_pack DEPENDS ${ORVANE_CONTENT_STAMP})
  add_dependencies(orvane_assets orvane_content_pack)
endif()
