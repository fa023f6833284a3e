# The manual pages, written in scdoc (docs/man/*.scd) with the product's version filled in, made
# into roff by the build (the manpages target) and installed by cmake/Install.cmake.
find_program(SCDOC scdoc)
set(MANPAGE_DIR ${CMAKE_BINARY_DIR}/man)
set(MANPAGES)
if(SCDOC)
  foreach(page geoquiz.6 wfrn.1 menuc.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.scd ${MANPAGE_DIR}/${page}.scd @ONLY)
    add_custom_command(OUTPUT ${MANPAGE_DIR}/${page}
                       COMMAND ${SCDOC} < ${MANPAGE_DIR}/${page}.scd > ${MANPAGE_DIR}/${page}
                       DEPENDS ${MANPAGE_DIR}/${page}.scd ${PROJECT_SOURCE_DIR}/docs/man/${page}.scd
                       COMMENT "Making the manual page ${page}")
    list(APPEND MANPAGES ${MANPAGE_DIR}/${page})
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${MANPAGES})
else()
  message(WARNING "scdoc not found (Debian package scdoc): the manual pages are not made or installed")
endif()
