# `cmake --install` and CPack: the game on the path, its level files where it looks for them beside the
# binary (<prefix>/share/coaster-drive/resources), a desktop entry, icons and AppStream metadata.
include(GNUInstallDirs)
set(COASTER_APP_ID org.coasterdrive.CoasterDrive)

install(TARGETS coaster RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coaster-drive/resources
  PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${COASTER_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${COASTER_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/${COASTER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${COASTER_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
  set(icon_sizes 64 128 256 512)
  set(icon_args "")
  set(icon_files "")
  foreach(size ${icon_sizes})
    list(APPEND icon_args ${size} ${icon_dir}/${size}.png)
    list(APPEND icon_files ${icon_dir}/${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/icons/make_icon.py ${icon_args}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/icons/make_icon.py)
  add_custom_target(coaster_icons ALL DEPENDS ${icon_files})
  foreach(size ${icon_sizes})
    install(FILES ${icon_dir}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${COASTER_APP_ID}.png)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME coaster-drive)
set(CPACK_PACKAGE_VENDOR "Coaster Drive")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D roller-coaster driving game")
set(CPACK_PACKAGE_CONTACT "Coaster Drive developers <dev@coasterdrive.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages come from the binary's own links; the font and the link opener are read or
# started at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libnotify-bin")
set(CPACK_STRIP_FILES ON)
include(CPack)
