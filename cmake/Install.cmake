# `cmake --install`: the quiz and the title with their data, a launcher and a desktop entry.
#
# Both programs read their files from the current folder, and the title starts ./quiz there, so
# the data folder (share/geoquiz) holds the data files and links to the two programs, which are
# installed in libexec/geoquiz. The launcher bin/geoquiz changes to the data folder and starts the
# title; the desktop entry starts the launcher. The window backend module pcwindow.so goes beside
# the programs, where they look for it first (the link's target counts, not the link); the
# console also knows this folder (console/sdl/CMakeLists.txt) for copies of the programs elsewhere.
include(GNUInstallDirs)

set(GEOQUIZ_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/geoquiz)
set(GEOQUIZ_DATA_DIR ${CMAKE_INSTALL_DATADIR}/geoquiz)
set(GEOQUIZ_DATA_FILES POINTER CITY names.pic quiz.pic TERRAPIN.PIC)

if(TARGET quiz AND TARGET title)
  install(TARGETS quiz title RUNTIME DESTINATION ${GEOQUIZ_PROGRAM_DIR})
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

  # Relative links, so that the installed tree can be moved or staged with DESTDIR.
  file(RELATIVE_PATH GEOQUIZ_DATA_TO_PROGRAMS ${CMAKE_INSTALL_FULL_DATADIR}/geoquiz ${CMAKE_INSTALL_FULL_LIBEXECDIR}/geoquiz)
  install(CODE "
    foreach(program quiz title)
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GEOQUIZ_DATA_DIR}/\${program}\")
      file(REMOVE \"\${link}\")
      file(CREATE_LINK \"${GEOQUIZ_DATA_TO_PROGRAMS}/\${program}\" \"\${link}\" SYMBOLIC)
      message(STATUS \"Installing: \${link}\")
    endforeach()
  ")

  file(RELATIVE_PATH GEOQUIZ_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/geoquiz)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/geoquiz.in ${CMAKE_BINARY_DIR}/install/geoquiz @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/geoquiz DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Written at install time, so that Exec names the launcher under the prefix given then.
  install(CODE "
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/geoquiz.desktop\")
    message(STATUS \"Installing: \${entry}\")
    file(WRITE \"\${entry}\" \"[Desktop Entry]
Type=Application
Name=Geography Quiz
Comment=A geography quiz for one to four players: capitals, populations, areas, languages, money and cities
Exec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/geoquiz
Terminal=false
Categories=Game;Education;
\")
  ")
endif()
