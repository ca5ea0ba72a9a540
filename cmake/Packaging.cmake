# What `cmake --install` puts beside the programs (manual pages, copyright, changelog), and the
# Debian package that `cpack` makes of a build (`./build.sh package`).
set(PANEWEAVER_PACKAGE paneweaver)
set(PANEWEAVER_MAINTAINER "Paneweaver developers <paneweaver@example.org>")
find_program(GZIP_PROGRAM gzip REQUIRED)

# Makes FILE.gz beside FILE at build time, gzipped as Debian ships documents (-9, no name or time
# stamp), and appends its path to the list OUT_LIST.
function(paneweaver_gzip file out_list)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -k -f ${file}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND ${out_list} ${file}.gz)
  set(${out_list} ${${out_list}} PARENT_SCOPE)
endfunction()

# The manual pages: docs/man/NAME.1.in with the project's version filled in.
set(man_pages)
foreach(page IN ITEMS paneweaver paneweaver-batch)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  paneweaver_gzip(${PROJECT_BINARY_DIR}/man/${page}.1 man_pages)
endforeach()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's copyright file, its licence terms taken from LICENSE, and the changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${licence}")
set(LICENSE_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${licence}" ${terms_start} -1 LICENSE_TERMS)
string(STRIP "${LICENSE_TERMS}" LICENSE_TERMS)
string(REPLACE "\n\n" "\n.\n" LICENSE_TERMS "${LICENSE_TERMS}")
string(REPLACE "\n" "\n " LICENSE_TERMS " ${LICENSE_TERMS}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
set(doc_files ${PROJECT_BINARY_DIR}/doc/copyright)
paneweaver_gzip(${PROJECT_BINARY_DIR}/doc/changelog doc_files)
install(FILES ${doc_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PANEWEAVER_PACKAGE})

add_custom_target(paneweaver_documents ALL DEPENDS ${man_pages} ${doc_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PANEWEAVER_PACKAGE})
set(CPACK_PACKAGE_CONTACT ${PANEWEAVER_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web page sets dressed as a classic window with tabs")
set(CPACK_PACKAGE_DESCRIPTION [[
Paneweaver makes the skeleton of a small web site dressed up as a classic
desktop window with a row of tabs. Its own main window is the template: the
tab names, the window's size and its title become the pages' tabs, size and
title. For every tab it writes a picture of its window's tab strip and an HTML
page with an image map linking every tab to its page, and three frame pieces
around a content cell for the page's own HTML.

The package holds the window (paneweaver) and paneweaver-batch, which makes
the same page sets from the command line without a display.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps adds the libraries; the window's typeface is a font file it loads.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wine)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
