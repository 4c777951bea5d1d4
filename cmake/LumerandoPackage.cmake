# The Debian package of the suite, made from the install components by CPack:
#   cpack --config build/CPackConfig.cmake   (scripts/package.sh does the whole way)
# One package with the creator and the viewer it copies into projects, the cover designer,
# and what makes them desktop programs. The component "viewer" (the viewer on its own in
# bin) stays out: the viewer reads the project beside its program file, and below /usr
# nothing may be written.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumerando)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Varenta)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL creator cover desktop)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME lumerando)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varenta <${LUMERANDO_MAKER_SUPPORT}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMERANDO_MAKER_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Präsentations-CDs mit Bildserien erstellen und ihre Hüllen drucken")
set(CPACK_PACKAGE_DESCRIPTION "Lumerando Creator stellt in fünf Schritten ein Projekt zusammen: Bildserien,
weitere Dateien und den Bildbetrachter Lumerando, fertig zum Brennen auf eine
CD oder DVD oder zum Kopieren auf einen USB-Stick. Auf dem Datenträger zeigt
Lumerando die Bilder bildschirmfüllend, einzeln oder als Diashow, und startet
auch auf Computern, auf denen Lumerando nie installiert wurde.

Etuidruck druckt aus Bildern Einleger für CD-Hüllen, CD-Labels sowie Hüllen
für DVDs und Videokassetten, mit Rändern und Maßen in Millimetern.")

# Libraries come from dpkg-shlibdeps over every program and library in the package. By hand
# only what no binary names: Qt's German texts for the standard dialogs, the desktop's
# opener for files, folders and web addresses, and the sound server's client library that
# the viewer opens when it plays its first sound.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libpulse0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
