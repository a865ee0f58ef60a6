# cmake --install: the program folder under <prefix>/lib/veldora (programs, plug-ins,
# templates, seed store, fonts, guide), links to the two programs in <prefix>/bin, and the
# desktop entry, icons and MIME types in their freedesktop places. CPack packs the same tree
# into a Debian package (scripts/package). On Windows the prefix is the program folder itself;
# scripts/windows adds Qt's libraries beside it and packs it into the installer.
if(WIN32)
  set(VELDORA_INSTALL_DIR . CACHE STRING "The program folder, relative to the prefix")
else()
  set(VELDORA_INSTALL_DIR lib/veldora CACHE STRING "The program folder, relative to the prefix")
endif()
set(VELDORA_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS veldora veldora-cli veldora-plugcheck veldora-plughost RUNTIME DESTINATION ${VELDORA_INSTALL_DIR})
install(TARGETS veldora-print LIBRARY DESTINATION ${VELDORA_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Every calculator plug-in built under plugins/ (their folders are found, not listed).
get_property(plugin_dirs DIRECTORY ${PROJECT_SOURCE_DIR}/plugins PROPERTY SUBDIRECTORIES)
foreach(dir IN LISTS plugin_dirs)
  get_property(dir_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS dir_targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "MODULE_LIBRARY")
      install(TARGETS ${target} LIBRARY DESTINATION ${VELDORA_INSTALL_DIR}/Plugins
              PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
endforeach()

file(GLOB templates CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.rtf)
foreach(t IN LISTS templates)
  get_filename_component(name ${t} NAME)
  install(FILES ${VELDORA_PROGRAM_DIR}/${name} DESTINATION ${VELDORA_INSTALL_DIR})
endforeach()
install(FILES ${VELDORA_PROGRAM_DIR}/gsp_ru.mdb DESTINATION ${VELDORA_INSTALL_DIR})
install(DIRECTORY ${VELDORA_PROGRAM_DIR}/fonts ${VELDORA_PROGRAM_DIR}/help DESTINATION ${VELDORA_INSTALL_DIR})
if(EXISTS ${VELDORA_PROGRAM_DIR}/translations)
  install(DIRECTORY ${VELDORA_PROGRAM_DIR}/translations DESTINATION ${VELDORA_INSTALL_DIR})
endif()

if(WIN32)
  install(FILES ${VELDORA_DESKTOP_DIR}/icons/veldora.ico DESTINATION ${VELDORA_INSTALL_DIR})
  install(FILES ${VELDORA_DESKTOP_DIR}/copyright DESTINATION ${VELDORA_INSTALL_DIR} RENAME copyright.txt)
  return()
endif()

# <prefix>/bin/veldora -> ../lib/veldora/veldora: the programs find their folder through the
# link (Qt resolves it), so everything stays beside them.
set(links_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links_dir})
file(RELATIVE_PATH bin_to_program /bin /${VELDORA_INSTALL_DIR})
foreach(program veldora veldora-cli)
  file(CREATE_LINK ${bin_to_program}/${program} ${links_dir}/${program} SYMBOLIC)
  install(FILES ${links_dir}/${program} DESTINATION bin)
endforeach()

install(FILES ${VELDORA_DESKTOP_DIR}/veldora.desktop DESTINATION share/applications)
install(FILES ${VELDORA_DESKTOP_DIR}/veldora-mime.xml DESTINATION share/mime/packages RENAME veldora.xml)
install(FILES ${VELDORA_DESKTOP_DIR}/veldora.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${VELDORA_DESKTOP_DIR}/icons/veldora-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME veldora.png)
endforeach()

# Debian wants the copyright, a changelog and manual pages, compressed without a time stamp.
set(doc_dir ${CMAKE_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${doc_dir})
find_program(VELDORA_GZIP gzip REQUIRED)
foreach(page changelog veldora.1 veldora-cli.1)
  execute_process(COMMAND ${VELDORA_GZIP} -9nc ${VELDORA_DESKTOP_DIR}/${page}
                  OUTPUT_FILE ${doc_dir}/${page}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VELDORA_DESKTOP_DIR}/changelog ${VELDORA_DESKTOP_DIR}/veldora.1 ${VELDORA_DESKTOP_DIR}/veldora-cli.1)
install(FILES ${VELDORA_DESKTOP_DIR}/copyright ${doc_dir}/changelog.gz DESTINATION share/doc/veldora)
install(FILES ${doc_dir}/veldora.1.gz ${doc_dir}/veldora-cli.1.gz DESTINATION share/man/man1)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldora)
set(CPACK_PACKAGE_VENDOR "Veldora developers")
set(CPACK_PACKAGE_CONTACT "Veldora developers <veldora@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "state duty of court cases and the documents that pay it")
set(CPACK_PACKAGE_DESCRIPTION "Veldora computes the Russian state duty of a court case with calculator
plug-ins and prepares the document that pays it, a PD-4 bank receipt or a
payment order, on screen, on paper and as PDF. It keeps a directory of
courts and payers and a catalogue of duty rates.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What shlibdeps cannot see: the plug-ins Qt loads at run time (SQLite driver, platforms), the
# ZIP library the workbooks load when first used, and the Russian texts of Qt's dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, libzip4, qt6-translations-l10n")
# An office's seats keep the store on a PostgreSQL server; one seat needs no driver for it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
