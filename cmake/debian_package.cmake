# `cpack -G DEB` in a build folder makes the Debian package of the program and the files of desktop/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${debian_package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${PUBLISHER_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyword market research tool with a Chinese interface")
set(CPACK_PACKAGE_DESCRIPTION "Keyword Scout (${PRODUCT_TITLE}) asks a search engine's keyword-statistics
service how often a keyword was searched yesterday and how often with an
explicit demand, and judges whether it holds a business opportunity. It lists
similar and exact keywords and the regions with the most demand. The user
interface is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PUBLISHER_NAME} <${SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PUBLISHER_SITE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees linked libraries only: the SVG icon engine that draws the window icon and the SQLite
# driver of the search history are plugins. The Chinese face that the window asks for after Microsoft YaHei, and Qt's translations that make its standard
# dialogs speak Chinese, are data the program does without. friso's lexicons are data too, which the root words
# need.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6sql6-sqlite, friso-dict")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
