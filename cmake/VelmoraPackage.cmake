# Installation and the two Debian packages built by CPack ("cmake --build <dir> --target package"):
#   velmora         the program, its menu entry and icon; with VELMORA_SHARED_LIBS its two libraries
#                   in /usr/lib/<multiarch>/velmora, found through the program's RUNPATH (private: no
#                   ldconfig, no maintainer script)
#   velmora-server  the backup and update server with its systemd service, system account and data
#                   folder /var/lib/velmora-server (maintainer scripts in packaging/linux/server)
# Dependencies are read from the linked libraries by dpkg-shlibdeps (package dpkg-dev), plus what
# Qt loads at run time (the SQLite driver, the platform plugins).
include(GNUInstallDirs)

set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)
if(VELMORA_SHARED_LIBS)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    set(_private_libs lib/${CMAKE_LIBRARY_ARCHITECTURE}/velmora)
  else()
    set(_private_libs lib/velmora)
  endif()
  set_target_properties(velmora PROPERTIES INSTALL_RPATH "$ORIGIN/../${_private_libs}")
  set_target_properties(velmora_core velmora_ui PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS velmora_core velmora_ui LIBRARY DESTINATION ${_private_libs} COMPONENT velmora NAMELINK_SKIP)
endif()
install(FILES ${_linux}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT velmora)
install(DIRECTORY ${VELMORA_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT velmora)

install(TARGETS velmora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(FILES ${_linux}/server/velmora-server.service DESTINATION /lib/systemd/system COMPONENT server)
install(FILES ${_linux}/server/velmora-server.default DESTINATION /etc/default RENAME velmora-server COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <contact@velmora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL velmora server)
# velmora_<version>-<build>_<arch>.deb: the build number is the Debian revision, so that a later
# build of the same version is an upgrade for apt.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELMORA_BUILD_NUMBER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VELMORA_SHARED_LIBS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${_private_libs})
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_VELMORA_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_VELMORA_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_VELMORA_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_VELMORA_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_COMPONENT_VELMORA_DESCRIPTION "Point de vente et gestion de stock pour les petites boutiques
Velmora tient le catalogue et le stock, les ventes au comptoir et aux clients,
les paiements, les devis et proformas, les dépenses et les rapports d'une
boutique, en FCFA. Ses données restent dans le dossier de chaque utilisateur.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velmora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Serveur de sauvegarde et de mises à jour de Velmora
Reçoit et restitue les sauvegardes des postes Velmora de la boutique et publie
leurs mises à jour. Tourne comme service systemd (velmora-server.service) sous
le compte système velmora-server, données dans /var/lib/velmora-server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${_linux}/server/conffiles ${_linux}/server/postinst ${_linux}/server/prerm ${_linux}/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
