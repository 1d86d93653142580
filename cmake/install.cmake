# Installation as a desktop application, and the Debian package built from it.
# Every destination is relative to the prefix, so `cmake --install` to
# /usr/local and a package's /usr lay out the same tree:
#   bin/quorva                                     the program
#   LIBDIR/quorva/quorva-qt.so                     its window and graph pictures
#   share/applications/quorva.desktop              the application menu entry
#   share/icons/hicolor/{NxN,scalable}/apps/       QVICON
#   share/mime/packages/quorva.xml                 .qvi and .qvo file types
#   share/metainfo/ID.metainfo.xml                 the software-centre entry
#   share/man/man1/quorva.1.gz                     the manual page
#   share/doc/quorva/copyright                     the licence, in Debian's machine-readable form
#   share/doc/quorva/changelog.gz                  CHANGELOG.md, the changes of each version
#   share/doc/quorva/changelog.Debian.gz           the changes of the Debian package
#   share/quorva/examples/*.qvi                    the example programs
# The program itself reads nothing from these places: its string table, menus,
# dialogs, templates and help topics are compiled in.
include(GNUInstallDirs)

set(QUORVA_RELEASE_DATE 2026-12-24)
set(QUORVA_HOMEPAGE_URL "https://quorva.org/" CACHE STRING
    "Home page of Quorva, ending in a slash; the screenshot is published below it")
set(QUORVA_APPSTREAM_ID org.quorva.quorva)
set(QUORVA_PACKAGE_MAINTAINER "Quorva developers <developers@quorva.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

install(TARGETS quorva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quorva_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorva)
install(FILES ${desktop_dir}/quorva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/quorva-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quorva.xml)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorva/examples
        FILES_MATCHING PATTERN "*.qvi")

configure_file(${desktop_dir}/quorva.metainfo.xml.in
               ${desktop_out}/${QUORVA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_out}/${QUORVA_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# QVICON: the drawing is the SVG; the fixed sizes are rendered from it.
set(icon_svg ${desktop_dir}/quorva.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(QUORVA_RSVG_CONVERT rsvg-convert)
if(QUORVA_RSVG_CONVERT)
  set(icon_pngs)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${desktop_out}/icons/${size}x${size}/quorva.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}x${size}
      COMMAND ${QUORVA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg}
      COMMENT "Rendering the ${size}x${size} icon")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(quorva_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) is missing: "
                  "only the scalable icon will be installed")
endif()

# The manual page names the examples folder, which is known only when installing
# (a package installs below another prefix than the build was configured for).
set(QUORVA_EXAMPLES_DIR "@QUORVA_EXAMPLES_DIR@")
set(QUORVA_MODULE_DIR "@QUORVA_MODULE_DIR@")
configure_file(${desktop_dir}/quorva.1.in ${desktop_out}/quorva.1.in @ONLY)
find_program(QUORVA_GZIP gzip)
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(examples_at_install "${CMAKE_INSTALL_DATADIR}/quorva/examples")
else()
  set(examples_at_install "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/quorva/examples")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(module_at_install "${CMAKE_INSTALL_LIBDIR}/quorva")
else()
  set(module_at_install "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/quorva")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_MANDIR}")
  set(man1_at_install "${CMAKE_INSTALL_MANDIR}/man1")
else()
  set(man1_at_install "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1")
endif()
set(man_page ${desktop_out}/man/quorva.1)
set(man_install_code "
  set(QUORVA_EXAMPLES_DIR \"${examples_at_install}\")
  set(QUORVA_MODULE_DIR \"${module_at_install}\")
  configure_file(\"${desktop_out}/quorva.1.in\" \"${man_page}\" @ONLY)")
if(QUORVA_GZIP)
  string(APPEND man_install_code "
  execute_process(COMMAND \"${QUORVA_GZIP}\" -9 -n -f -k \"${man_page}\" RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR \"gzip could not compress the manual page\")
  endif()")
  set(man_page ${man_page}.gz)
endif()
install(CODE "${man_install_code}
  file(INSTALL DESTINATION \"${man1_at_install}\" TYPE FILE FILES \"${man_page}\")")

# The documents a Debian package must carry, installed by every install alike.
# The copyright file quotes the licence terms from LICENSE, so the two cannot
# disagree; the changelogs are compressed as Debian asks (gzip -9, no name or
# time stamp, so a rebuild gives the same bytes).
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorva)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(QUORVA_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" terms_start)
if(terms_start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence terms")
endif()
# A DEP-5 licence paragraph: every line indented by a space, an empty line as " .".
string(SUBSTRING "${licence}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " QUORVA_LICENCE_TERMS " ${terms}")
configure_file(${desktop_dir}/copyright.in ${desktop_out}/doc/copyright @ONLY)
install(FILES ${desktop_out}/doc/copyright DESTINATION ${doc_dir})
set(changelogs)
function(quorva_changelog source name)
  if(QUORVA_GZIP)
    set(out ${desktop_out}/doc/${name}.gz)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${QUORVA_GZIP} -9 -n -c ${source} > ${out}
      DEPENDS ${source}
      COMMENT "Compressing ${name}")
  else()
    set(out ${desktop_out}/doc/${name})
    configure_file(${source} ${out} COPYONLY)
  endif()
  set(changelogs ${changelogs} ${out} PARENT_SCOPE)
endfunction()
quorva_changelog(${CMAKE_SOURCE_DIR}/CHANGELOG.md changelog)
quorva_changelog(${desktop_dir}/changelog.Debian changelog.Debian)
add_custom_target(quorva_changelogs ALL DEPENDS ${changelogs})
install(FILES ${changelogs} DESTINATION ${doc_dir})

# Installed straight onto this system (no DESTDIR, as a package build sets), the
# desktop's caches learn the new file types, menu entry and icons at once; the
# package leaves that to the triggers of the packages that own the caches.
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(QUORVA_SHARE_AT_INSTALL "${CMAKE_INSTALL_DATADIR}")
else()
  set(QUORVA_SHARE_AT_INSTALL "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}")
endif()
set(cache_code [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(share "@QUORVA_SHARE_AT_INSTALL@")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    find_program(update_icons gtk-update-icon-cache)
    if(update_mime)
      execute_process(COMMAND "${update_mime}" "${share}/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(update_desktop)
      execute_process(COMMAND "${update_desktop}" -q "${share}/applications" OUTPUT_QUIET ERROR_QUIET)
    endif()
    # Only a cache that exists is renewed: a new one would hide icons installed later.
    if(update_icons AND EXISTS "${share}/icons/hicolor/icon-theme.cache")
      execute_process(COMMAND "${update_icons}" -q -t "${share}/icons/hicolor" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])
string(CONFIGURE "${cache_code}" cache_code @ONLY)
install(CODE "${cache_code}")

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorva)
set(CPACK_PACKAGE_VENDOR Quorva)
set(CPACK_PACKAGE_CONTACT "${QUORVA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mathematical workbench with a small programming language")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorva is a desktop mathematical workbench: programs in its small\n"
    "line-oriented language compute with reals, vectors, matrices and\n"
    "polynomials, and are written and run in one window or in batch mode from\n"
    "the command line. Its numerical library solves linear systems, finds\n"
    "eigenvalues and polynomial roots, fits curves, integrates, solves\n"
    "differential equations, interpolates, sorts and draws graphs.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
# The package version is the program's, with the Debian revision that
# resources/desktop/changelog.Debian opens with.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVA_HOMEPAGE_URL}")
# The libraries come from the program's own links; the editor and the graphs
# draw their text in Liberation Mono, which no library link names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The library dependencies are found with dpkg-shlibdeps when cpack runs
# (cmake/deb_depends.cmake), not by CPack's own scan: that scan also gives the
# package postinst and postrm scripts running ldconfig whenever a shared object
# lies below /usr/lib, as the window module does, although the module is loaded
# by its path and never belongs in the dynamic linker's cache.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
find_program(QUORVA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUORVA_DPKG_SHLIBDEPS)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/QuorvaCPackOptions.cmake)
  file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "\
set(QUORVA_DPKG_SHLIBDEPS \"${QUORVA_DPKG_SHLIBDEPS}\")
set(QUORVA_DEB_ELF_FILES \"$<TARGET_FILE:quorva>;$<TARGET_FILE:quorva_window>\")
include(\"${CMAKE_SOURCE_DIR}/cmake/deb_depends.cmake\")
")
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6svg6, libqt6widgets6")
endif()
include(CPack)
