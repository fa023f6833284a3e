# `cmake --install`: the whole product.
#
#   bin/geoquiz, bin/wfrn     the launchers of the game and of the menus; bin/menuc
#   libexec/geoquiz/          quiz, title, WFRN, the window module pcwindow.so, the console host
#   share/geoquiz/            the data, links to quiz and title, and menus/ with the demo menus
#   share/applications/, share/icons/hicolor/, share/man/, share/doc/geoquiz/
#
# The quiz and the title read their files from the current folder, and the title starts ./quiz
# there, so the launcher geoquiz starts the title in the data folder. The menu runtime must run
# in a home folder that holds its program file: the launcher wfrn sets one up with links. The
# programs find the window module and the host beside their real place (a link's target counts).
# Every file goes through install() or file(INSTALL), so DESTDIR holds and install_manifest.txt
# lists them all.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Manpages.cmake)

set(GEOQUIZ_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/geoquiz)
set(GEOQUIZ_DATA_DIR ${CMAKE_INSTALL_DATADIR}/geoquiz)
set(GEOQUIZ_DATA_FILES POINTER CITY names.pic quiz.pic TERRAPIN.PIC)
set(GEOQUIZ_STAGING ${CMAKE_BINARY_DIR}/install)

if(TARGET quiz AND TARGET title AND TARGET WFRN AND TARGET menuc)
  install(TARGETS quiz title WFRN RUNTIME DESTINATION ${GEOQUIZ_PROGRAM_DIR})
  install(TARGETS menuc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET pcwindow)
    install(TARGETS pcwindow LIBRARY DESTINATION ${GEOQUIZ_PROGRAM_DIR})
  endif()
  # The console host goes beside the module, where the programs look for it.
  if(TARGET pchost)
    install(TARGETS pchost RUNTIME DESTINATION ${GEOQUIZ_PROGRAM_DIR})
  endif()

  # Looked for at install time; one still missing then is left out, and the programs stop with a
  # message naming it when they need it.
  foreach(file ${GEOQUIZ_DATA_FILES})
    install(FILES ${PROJECT_SOURCE_DIR}/data/${file} DESTINATION ${GEOQUIZ_DATA_DIR} OPTIONAL)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/data/${file})
      message(WARNING "data/${file} is missing: cmake --install will leave it out")
    endif()
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/data/menus/MENU.WFM ${PROJECT_SOURCE_DIR}/data/menus/TOOLS.WFM
                ${PROJECT_SOURCE_DIR}/data/menus/demo.menu DESTINATION ${GEOQUIZ_DATA_DIR}/menus)

  # Relative links, made here and installed as links, so that the tree can be moved or staged.
  file(RELATIVE_PATH GEOQUIZ_DATA_TO_PROGRAMS ${CMAKE_INSTALL_FULL_DATADIR}/geoquiz
       ${CMAKE_INSTALL_FULL_LIBEXECDIR}/geoquiz)
  file(MAKE_DIRECTORY ${GEOQUIZ_STAGING}/links)
  foreach(program quiz title)
    file(CREATE_LINK ${GEOQUIZ_DATA_TO_PROGRAMS}/${program} ${GEOQUIZ_STAGING}/links/${program} SYMBOLIC)
    install(FILES ${GEOQUIZ_STAGING}/links/${program} DESTINATION ${GEOQUIZ_DATA_DIR})
  endforeach()

  file(RELATIVE_PATH GEOQUIZ_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/geoquiz)
  file(RELATIVE_PATH GEOQUIZ_BIN_TO_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/geoquiz)
  foreach(launcher geoquiz wfrn)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${launcher}.in ${GEOQUIZ_STAGING}/${launcher} @ONLY)
    install(PROGRAMS ${GEOQUIZ_STAGING}/${launcher} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()

  configure_file(${CMAKE_CURRENT_LIST_DIR}/DesktopEntries.cmake.in ${GEOQUIZ_STAGING}/DesktopEntries.cmake @ONLY)
  install(SCRIPT ${GEOQUIZ_STAGING}/DesktopEntries.cmake)
  if(TARGET icons)
    install(DIRECTORY ${ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  endif()

  foreach(page ${MANPAGES})
    string(REGEX MATCH "[0-9]$" section ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()

  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  file(GLOB GEOQUIZ_DOCS ${PROJECT_SOURCE_DIR}/docs/*.md)
  install(FILES ${GEOQUIZ_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
endif()
