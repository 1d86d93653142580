# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE): for the
# Debian package, Depends gains the libraries that the program and its window
# module link, with the versions dpkg-shlibdeps derives from the symbols used.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# dpkg-shlibdeps reads debian/control of the folder it runs in; an empty one
# will do, beside the package being built.
set(work "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/deb-depends")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
execute_process(
  COMMAND "${QUORVA_DPKG_SHLIBDEPS}" -O ${QUORVA_DEB_ELF_FILES}
  WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE shlibdeps_status
  OUTPUT_VARIABLE shlibdeps_output
  ERROR_VARIABLE shlibdeps_errors
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT shlibdeps_status EQUAL 0 OR NOT shlibdeps_output MATCHES "^shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps could not list the libraries of the package:\n"
                      "${shlibdeps_errors}")
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
