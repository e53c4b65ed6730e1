# Build settings (the network time service's address, …) are packaged with the assets as settings.json.
set(ORVANE_SETTINGS_SRC ${CMAKE_SOURCE_DIR}/config/settings.json)
add_custom_command(
  OUTPUT ${ORVANE_ASSETS_DIR}/settings.json
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANE_SETTINGS_SRC} ${ORVANE_ASSETS_DIR}/settings.json
  DEPENDS ${ORVANE_SETTINGS_SRC}
  COMMENT "Copying the build settings into ${ORVANE_ASSETS_DIR}"
  VERBATIM)
add_custom_target(orvane_settings DEPENDS ${ORVANE_ASSETS_DIR}/settings.json)
add_dependencies(orvane_assets orvane_settings)
