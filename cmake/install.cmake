# Installing the game: the game folder (program, data pack, language packs) side by side in
# lib/games/skirmora/ of the prefix, the `skirmora` command in games/ as a relative link to the
# program, the `skirmora-relay` program in games/, and the desktop files under share/. `make uninstall` and `make package` build on these rules.
set(SKIRMORA_INSTALL_GAME_DIR lib/games/skirmora)
set(SKIRMORA_INSTALL_LAUNCHER_DIR games)
set(SKIRMORA_INSTALL_DOC_DIR share/doc/skirmora)
set(SKIRMORA_ICON_SIZES 16 32 48 64 128 256 512)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Every folder the rules below install into, parents first. The first install step notes which of them
# do not exist yet, so uninstalling removes the folders that installing made and no other.
set(SKIRMORA_INSTALL_FOLDERS
    lib lib/games ${SKIRMORA_INSTALL_GAME_DIR} ${SKIRMORA_INSTALL_GAME_DIR}/Skirmora.languages
    ${SKIRMORA_INSTALL_LAUNCHER_DIR}
    share share/applications share/metainfo share/man share/man/man6 share/doc ${SKIRMORA_INSTALL_DOC_DIR}
    share/icons share/icons/hicolor share/icons/hicolor/scalable share/icons/hicolor/scalable/apps)
foreach(size IN LISTS SKIRMORA_ICON_SIZES)
  list(APPEND SKIRMORA_INSTALL_FOLDERS share/icons/hicolor/${size}x${size} share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(SKIRMORA_INSTALL_FOLDER_LIST ${CMAKE_BINARY_DIR}/install_folders.txt)
set(SKIRMORA_INSTALL_MANIFEST ${CMAKE_BINARY_DIR}/install_manifest.txt)

function(skirmora_install_rules)
  install(CODE "set(SKIRMORA_INSTALL_FOLDERS \"${SKIRMORA_INSTALL_FOLDERS}\")
                set(SKIRMORA_INSTALL_FOLDER_LIST \"${SKIRMORA_INSTALL_FOLDER_LIST}\")
                set(SKIRMORA_INSTALL_MANIFEST \"${SKIRMORA_INSTALL_MANIFEST}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_folders.cmake)

  install(TARGETS skirmora RUNTIME DESTINATION ${SKIRMORA_INSTALL_GAME_DIR})
  # The command on the path: a relative link, so the installed tree can move as a whole. The program
  # finds its folder through its own real path, not through the link.
  set(launcher ${CMAKE_BINARY_DIR}/launcher/skirmora)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
  file(CREATE_LINK ../${SKIRMORA_INSTALL_GAME_DIR}/skirmora ${launcher} SYMBOLIC)
  install(FILES ${launcher} DESTINATION ${SKIRMORA_INSTALL_LAUNCHER_DIR})
  # The relay is a command of its own, with its manual page.
  if(TARGET skirmora-relay)
    install(TARGETS skirmora-relay RUNTIME DESTINATION ${SKIRMORA_INSTALL_LAUNCHER_DIR})
    install(FILES ${CMAKE_BINARY_DIR}/relay/skirmora-relay.6 DESTINATION share/man/man6)
  endif()

  if(NOT SKIRMORA_CONTENT)
    return()
  endif()
  install(FILES ${SKIRMORA_GAME_DIR}/Skirmora.data DESTINATION ${SKIRMORA_INSTALL_GAME_DIR})
  get_property(languages GLOBAL PROPERTY SKIRMORA_LANGUAGE_FILES)
  install(FILES ${languages} DESTINATION ${SKIRMORA_INSTALL_GAME_DIR}/Skirmora.languages)

  get_property(desktop_dir GLOBAL PROPERTY SKIRMORA_DESKTOP_DIR)
  # The menu entry starts the command by its full path, which only the install knows (the prefix may
  # be given to `cmake --install`), so the entry is written when it is installed.
  set(entry ${desktop_dir}/installed/${SKIRMORA_APP_ID}.desktop)
  install(CODE "set(SKIRMORA_APP_ID ${SKIRMORA_APP_ID})
                set(SKIRMORA_COMMAND \"\${CMAKE_INSTALL_PREFIX}/${SKIRMORA_INSTALL_LAUNCHER_DIR}/skirmora\")
                configure_file(\"${PROJECT_SOURCE_DIR}/content/desktop/skirmora.desktop.in\" \"${entry}\" @ONLY)
                file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE FILES \"${entry}\")")
  install(FILES ${desktop_dir}/${SKIRMORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
  foreach(size IN LISTS SKIRMORA_ICON_SIZES)
    install(FILES ${desktop_dir}/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME ${SKIRMORA_APP_ID}.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/content/art/icon/skirmora.svg DESTINATION share/icons/hicolor/scalable/apps
          RENAME ${SKIRMORA_APP_ID}.svg)
  install(FILES ${desktop_dir}/skirmora.6 DESTINATION share/man/man6)
  install(FILES ${desktop_dir}/copyright ${desktop_dir}/changelog.gz DESTINATION ${SKIRMORA_INSTALL_DOC_DIR})
endfunction()

# `uninstall` removes what the install manifest lists and the folders that installing made.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${SKIRMORA_INSTALL_MANIFEST}
          -DFOLDER_LIST=${SKIRMORA_INSTALL_FOLDER_LIST} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed game"
  VERBATIM)
