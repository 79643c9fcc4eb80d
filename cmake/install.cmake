# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it:
#   bin/kivra
#   share/man/man1/kivra.1
#   share/doc/kivra/kivra.schema.json   what --json writes
#   share/cmake/kivra/   the CMake package: kivra::kivra and kivra_add_docs()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS kivra EXPORT kivraTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/kivra.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/kivra.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package holds an executable only, so a consumer of any architecture
# can use it: its files go under share/, and the version check ignores the
# pointer size.
set(KIVRA_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/cmake/kivra)
install(EXPORT kivraTargets NAMESPACE kivra:: DESTINATION ${KIVRA_CMAKE_DIR})
configure_package_config_file(cmake/kivraConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/kivraConfig.cmake
  INSTALL_DESTINATION ${KIVRA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kivraConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/kivraConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/kivraConfigVersion.cmake
  cmake/kivraDocs.cmake
  DESTINATION ${KIVRA_CMAKE_DIR})

# The Debian package: kivra_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivra)
set(CPACK_PACKAGE_VENDOR "the KIVRA developers")
set(CPACK_PACKAGE_CONTACT "KIVRA developers <developers@kivra-docs.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "documentation pages for C source trees")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# Run-time dependencies from the libraries that the binary links, by
# dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The extended description; cpack puts the summary line before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kivra walks a C source tree, decides modules and libraries from the names
of its files and directories alone, reads the documentation comments of
every module file with the declarations after them, and writes a web of
cross-linked HTML 4.01 pages: a main page, a tag index, and one page per
tag, library and module. It needs no configuration.
.
The package also holds the CMake package kivra, whose function
kivra_add_docs() adds a target that writes a project's pages as part of
its build.")
# Debian keeps manual pages compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/deb-compress-man.cmake)
include(CPack)
