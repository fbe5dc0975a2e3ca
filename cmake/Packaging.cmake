# Installed layout and Debian packages (cpack -G DEB, or scripts/package).
#   vorlix:        /usr/games/vorlix, content in /usr/share/vorlix/content, desktop entry, icons,
#                  AppStream metainfo, man page and bash completion
#   vorlix-server: /usr/bin/vorlix-server with its systemd unit, user and configuration
include(GNUInstallDirs)

# The desktop icon is drawn by the game's own art at build time, at every size the desktop asks for.
set(VORLIX_ICON_SIZES 48 64 128 256 512)
set(VORLIX_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VORLIX_ICON_FILES)
foreach(size ${VORLIX_ICON_SIZES})
  list(APPEND VORLIX_ICON_FILES ${VORLIX_ICON_DIR}/vorlix-${size}.png)
endforeach()
add_executable(vorlix_icon tools/MakeIcon.cpp)
target_compile_options(vorlix_icon PRIVATE ${VORLIX_WARNINGS})
target_link_libraries(vorlix_icon PRIVATE vorlix_lib)
add_custom_command(OUTPUT ${VORLIX_ICON_FILES}
                   COMMAND vorlix_icon ${CMAKE_SOURCE_DIR}/content ${VORLIX_ICON_DIR} ${VORLIX_ICON_SIZES}
                   DEPENDS vorlix_icon ${CMAKE_SOURCE_DIR}/content/skins.json
                   COMMENT "Drawing the desktop icon")
add_custom_target(vorlix_icons ALL DEPENDS ${VORLIX_ICON_FILES})

configure_file(packaging/io.github.vorlix.Vorlix.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/io.github.vorlix.Vorlix.metainfo.xml @ONLY)
configure_file(packaging/vorlix.6 ${CMAKE_BINARY_DIR}/packaging/vorlix.6 @ONLY)

# Debian wants man pages and changelogs compressed with gzip -9n (no name, no time stamp).
function(vorlix_gzip source target)
  add_custom_command(OUTPUT ${target} COMMAND gzip -9nc ${source} > ${target} DEPENDS ${source}
                     COMMENT "Compressing ${target}")
endfunction()
vorlix_gzip(${CMAKE_BINARY_DIR}/packaging/vorlix.6 ${CMAKE_BINARY_DIR}/packaging/vorlix.6.gz)
vorlix_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(VORLIX_PACKAGING_FILES ${CMAKE_BINARY_DIR}/packaging/vorlix.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS vorlix RUNTIME DESTINATION games COMPONENT game)
if(TARGET vorlix-backend)
  install(TARGETS vorlix-backend LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vorlix COMPONENT game)
endif()
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlix/content COMPONENT game)
install(FILES packaging/vorlix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/io.github.vorlix.Vorlix.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size ${VORLIX_ICON_SIZES})
  install(FILES ${VORLIX_ICON_DIR}/vorlix-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vorlix.png COMPONENT game)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/vorlix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES packaging/vorlix.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME vorlix COMPONENT game)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorlix COMPONENT game)

set(VORLIX_COMPONENTS game)
if(TARGET vorlix-server)
  configure_file(packaging/server/vorlix-server.8 ${CMAKE_BINARY_DIR}/packaging/vorlix-server.8 @ONLY)
  vorlix_gzip(${CMAKE_BINARY_DIR}/packaging/vorlix-server.8 ${CMAKE_BINARY_DIR}/packaging/vorlix-server.8.gz)
  list(APPEND VORLIX_PACKAGING_FILES ${CMAKE_BINARY_DIR}/packaging/vorlix-server.8.gz)
  install(TARGETS vorlix-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(FILES packaging/server/vorlix-server.service DESTINATION /lib/systemd/system COMPONENT server)
  install(FILES packaging/server/vorlix-server.conf DESTINATION /etc/vorlix-server COMPONENT server)
  install(FILES content/roster.json DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlix-server COMPONENT server)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/vorlix-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorlix-server COMPONENT server)
  list(APPEND VORLIX_COMPONENTS server)
endif()
add_custom_target(vorlix_packaging_files ALL DEPENDS ${VORLIX_PACKAGING_FILES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlix developers")
set(CPACK_PACKAGE_CONTACT "The Vorlix developers <developers@vorlix.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${VORLIX_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vorlix)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-wqy-microhei")
if(TARGET vorlix-backend)
  # The game program loads these on first use (src/app/lean), where no scan of its libraries sees them.
  string(APPEND CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
         ", libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4")
endif()
set(CPACK_COMPONENT_GAME_DESCRIPTION "stick-figure fighting game
Two stick-figure fighters float over a stage and duel: five-hit combos, a
shield, energy charged and spent on skills and ultimates, and a pet at the
player's side. A story ladder, versus, a tournament and fifty-four characters
to unlock.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vorlix-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "backend server of the Vorlix fighting game
Keeps the online leaderboard, hands out opponent profiles and signs players in
with the OAuth 2.0 device grant, on SQLite or PostgreSQL.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/server/postinst ${CMAKE_SOURCE_DIR}/packaging/server/prerm
    ${CMAKE_SOURCE_DIR}/packaging/server/postrm ${CMAKE_SOURCE_DIR}/packaging/server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
