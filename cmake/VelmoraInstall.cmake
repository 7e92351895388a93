# How the program installs, as Linux desktop applications do, and the Debian package built from the same
# rules (`cmake --build <build> --target package`, or scripts/check-package.sh):
#   bin/velmora
#   share/applications/com.quenwick.velmora.desktop
#   share/icons/hicolor/scalable/apps/com.quenwick.velmora.svg and .../<n>x<n>/apps/com.quenwick.velmora.png
#   share/metainfo/com.quenwick.velmora.metainfo.xml
#   share/man/man1/velmora.1.gz
#   share/doc/velmora/copyright and changelog.gz
# With VELMORA_SHARED_LIBS the project's libraries go to lib/velmora, found through the program's RUNPATH.
include(GNUInstallDirs)

set(velmora_app_id com.quenwick.velmora)
set(velmora_packaging "${PROJECT_SOURCE_DIR}/packaging")
set(velmora_icon_svg "${PROJECT_SOURCE_DIR}/src/design/resources/${velmora_app_id}.svg")

# The newest release the metainfo and the changelog list is the version being built.
file(READ "${velmora_packaging}/${velmora_app_id}.metainfo.xml" velmora_metainfo)
if(NOT velmora_metainfo MATCHES "<release version=\"([^\"]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The first release in packaging/${velmora_app_id}.metainfo.xml must be ${PROJECT_VERSION}, "
                        "the project's version, not '${CMAKE_MATCH_1}'")
endif()
file(STRINGS "${velmora_packaging}/changelog" velmora_changelog_top LIMIT_COUNT 1)
if(NOT velmora_changelog_top MATCHES "^velmora \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The first entry in packaging/changelog must be ${PROJECT_VERSION}, the project's version, "
                        "not '${CMAKE_MATCH_1}'")
endif()

install(TARGETS velmora RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(VELMORA_SHARED_LIBS)
    set(velmora_private_libdir "${CMAKE_INSTALL_LIBDIR}/velmora")
    file(RELATIVE_PATH velmora_bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${velmora_private_libdir}")
    velmora_link_closure(velmora velmora_linked)
    set(velmora_shared_libs)
    foreach(lib IN LISTS velmora_linked)
        if(lib MATCHES "^velmora_" AND TARGET ${lib})
            get_target_property(kind ${lib} TYPE)
            if(kind STREQUAL "SHARED_LIBRARY")
                list(APPEND velmora_shared_libs ${lib})
            endif()
        endif()
    endforeach()
    set_target_properties(velmora PROPERTIES INSTALL_RPATH "$ORIGIN/${velmora_bin_to_lib}")
    set_target_properties(${velmora_shared_libs} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${velmora_shared_libs} LIBRARY DESTINATION "${velmora_private_libdir}" NAMELINK_SKIP)
endif()

install(FILES "${velmora_packaging}/${velmora_app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${velmora_packaging}/${velmora_app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${velmora_icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The PNG sizes are drawn from the same SVG when the program builds.
find_program(VELMORA_RSVG_CONVERT rsvg-convert REQUIRED)
set(velmora_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256 512)
    set(png "${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${velmora_app_id}.png")
    add_custom_command(OUTPUT "${png}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps"
        COMMAND "${VELMORA_RSVG_CONVERT}" --width=${size} --height=${size} --output "${png}" "${velmora_icon_svg}"
        DEPENDS "${velmora_icon_svg}"
        COMMENT "Drawing the ${size}x${size} application icon" VERBATIM)
    list(APPEND velmora_icon_pngs "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(velmora_icons ALL DEPENDS ${velmora_icon_pngs})

# The manual page and the changelog go in compressed, as Debian ships them (gzip -9n: the same bytes from
# every build); the copyright file stays plain text.
set(velmora_doc_build "${PROJECT_BINARY_DIR}/doc")
configure_file("${velmora_packaging}/velmora.1" "${velmora_doc_build}/velmora.1" @ONLY)
find_program(VELMORA_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${velmora_doc_build}/velmora.1.gz" "${velmora_doc_build}/changelog.gz"
    COMMAND "${VELMORA_GZIP}" -9nkf "${velmora_doc_build}/velmora.1"
    COMMAND "${CMAKE_COMMAND}" -E copy "${velmora_packaging}/changelog" "${velmora_doc_build}/changelog"
    COMMAND "${VELMORA_GZIP}" -9nf "${velmora_doc_build}/changelog"
    DEPENDS "${velmora_doc_build}/velmora.1" "${velmora_packaging}/changelog"
    COMMENT "Compressing the manual page and the changelog" VERBATIM)
add_custom_target(velmora_docs ALL DEPENDS "${velmora_doc_build}/velmora.1.gz" "${velmora_doc_build}/changelog.gz")
install(FILES "${velmora_doc_build}/velmora.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${velmora_packaging}/copyright" "${velmora_doc_build}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/velmora")

# The Debian package. Its Depends are written out: the network and crypto libraries are loaded when first
# used, not linked, and the fonts are read at run time, so no tool could find them from the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Quenwick)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "App Store Connect data and dashboards for iOS app developers")
# The package's description keeps its lines under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Velmora signs into your Velmora account, keeps your App Store Connect key in\n"
    "the desktop's secret store, syncs your App Store data to the service and shows\n"
    "its dashboards. It lives in the tray.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON) # the debugging information stays in the build
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quenwick <velmora@quenwick.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenwick.com/velmora")
set(velmora_depends
    libc6 libstdc++6 libgcc-s1
    "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)" "libqt6svg6 (>= 6.4)"
    "libqt6dbus6 (>= 6.4)" "libqt6concurrent6 (>= 6.4)"
    libglx0 libopengl0 # Qt's OpenGL link of the program
    libcurl4 libssl3 libgcrypt20 zlib1g libsimdjson14
    fonts-dejavu-core fonts-material-design-icons-iconfont fonts-noto-color-emoji)
if(VELMORA_SANITIZE)
    list(APPEND velmora_depends libasan8 libubsan1) # a sanitised build runs only with them
endif()
list(JOIN velmora_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# A keyring answers the Secret Service (any desktop's will do); without the Wayland plugin the windows
# go through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager | keepassxc, qt6-wayland")
include(CPack)
