# Installing and packaging: what `cmake --install` puts where, the desktop's
# entry, icon, metainfo and manual pages made at build time, and the Debian
# packages that CPack builds from the same rules (`make package`).
include(GNUInstallDirs)

file(STRINGS ${PROJECT_SOURCE_DIR}/src/content/GameVersion.hpp _version_line REGEX "kGameVersion = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" LIFEGUARD_VERSION "${_version_line}")
set(LIFEGUARD_APP_ID net.lifeguardgame.lifeguard)
set(LIFEGUARD_DATA_DIR ${CMAKE_INSTALL_DATADIR}/lifeguard)
# Software centres show the screenshot from the web: the metainfo names it under the
# address where the game's folder is published (the screenshot is installed with the
# game too, in its data folder, to be put there).
set(LIFEGUARD_HOMEPAGE "https://lifeguard.example" CACHE STRING "Where the game is published (metainfo, packages)")
set(LIFEGUARD_SCREENSHOT_URL "${LIFEGUARD_HOMEPAGE}/screenshots/run.png")
set(LIFEGUARD_RELEASE_DATE 2027-01-03)
# The changelog's newest entry must be the game's version: a version raised
# without its entry would ship last release's notes under the new number.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in _changelog_top LIMIT_COUNT 1)
string(REGEX MATCH "\\(([0-9]+\\.[0-9]+\\.[0-9]+)\\)" _ "${_changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL LIFEGUARD_VERSION)
  message(FATAL_ERROR "packaging/changelog.in starts with version '${CMAKE_MATCH_1}', but the game is "
                      "${LIFEGUARD_VERSION} (src/content/GameVersion.hpp): add the new version's entry on top")
endif()
set(_out ${CMAKE_BINARY_DIR}/packaging)

# The icon, drawn from the lifeguard's own sprite.
add_executable(lifeguard-icons ${CMAKE_CURRENT_LIST_DIR}/make_icons.cpp)
target_link_libraries(lifeguard-icons PRIVATE game)
set(LIFEGUARD_ICON_SIZES 48 64 128 256 512)
set(_icons)
foreach(size ${LIFEGUARD_ICON_SIZES})
  list(APPEND _icons ${_out}/icons/lifeguard-${size}.png)
endforeach()
add_custom_command(OUTPUT ${_icons}
  COMMAND lifeguard-icons ${_out}/icons
  DEPENDS lifeguard-icons
  COMMENT "Drawing the icon")

# The metainfo's screenshot: 20 s of a bot run, drawn headless.
add_custom_command(OUTPUT ${_out}/screenshot.png
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_out}/screenshot-data
  COMMAND lifeguard --headless --scene 1 --seconds 20 --seed 3 --autoplay
          --data-dir ${_out}/screenshot-data --screenshot ${_out}/screenshot.png > ${_out}/screenshot.json
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_out}/screenshot-data
  DEPENDS lifeguard
  COMMENT "Drawing the screenshot")

configure_file(${CMAKE_CURRENT_LIST_DIR}/lifeguard.desktop.in ${_out}/${LIFEGUARD_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/metainfo.xml.in ${_out}/${LIFEGUARD_APP_ID}.metainfo.xml @ONLY)

# Manual pages from each program's --help (help2man); without it they are left out.
find_program(HELP2MAN help2man)
set(_man_pages)
function(lifeguard_man_page target section name)
  if(NOT HELP2MAN OR NOT TARGET ${target})
    return()
  endif()
  set(page ${_out}/man/${target}.${section}.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}/man
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man-page.sh $<TARGET_FILE:${target}> ${section}
            ${LIFEGUARD_VERSION} "${name}" ${page}
    DEPENDS ${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man-page.sh
    COMMENT "Writing the manual page of ${target}" VERBATIM)
  set(_man_pages ${_man_pages} ${page} PARENT_SCOPE)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${ARGN})
endfunction()
lifeguard_man_page(lifeguard 6 "save the swimmers, throw bananas at what threatens them" game)
lifeguard_man_page(lifeguard-verify 1 "replay a recorded run and say what it scores" game)
lifeguard_man_page(lifeguard-leaderboard 1 "the game's online leaderboard service" service)
lifeguard_man_page(lifeguard-verify-worker 1 "check proved scores from the leaderboard's queue" service)
if(NOT HELP2MAN)
  message(STATUS "help2man not found: the manual pages are not made (scripts/setup installs it)")
endif()

# A sanitized build draws nothing for packages (its programs report the libraries' leaks).
if(LIFEGUARD_SANITIZE)
  set(_all)
else()
  set(_all ALL)
endif()
add_custom_target(package-data ${_all} DEPENDS ${_icons} ${_out}/screenshot.png ${_man_pages})

# The game: its programs, the desktop's entry and icon, the metainfo.
# Debian keeps games in /usr/games (`make package` asks for it); the service finds the
# checker there from its bin/.
set(LIFEGUARD_GAME_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game's programs are installed (games on Debian)")
install(TARGETS lifeguard lifeguard-verify RUNTIME DESTINATION ${LIFEGUARD_GAME_BINDIR} COMPONENT game)
install(FILES ${_out}/${LIFEGUARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${_out}/${LIFEGUARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size ${LIFEGUARD_ICON_SIZES})
  install(FILES ${_out}/icons/lifeguard-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LIFEGUARD_APP_ID}.png COMPONENT game)
endforeach()
install(FILES ${_out}/screenshot.png DESTINATION ${LIFEGUARD_DATA_DIR}/screenshots RENAME run.png COMPONENT game)

# The service: its program, the proof-checking worker where there is one, its units.
install(TARGETS lifeguard-leaderboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
if(TARGET lifeguard-verify-worker)
  install(TARGETS lifeguard-verify-worker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
endif()
# A unit is named after the program it starts, and installed where that program is.
foreach(program lifeguard-leaderboard lifeguard-verify-worker)
  if(TARGET ${program})
    install(FILES ${PROJECT_SOURCE_DIR}/server/systemd/${program}.service DESTINATION lib/systemd/system COMPONENT service)
  endif()
endforeach()

# Each package's copyright and changelog, where Debian looks for them.
foreach(component game service)
  if(component STREQUAL game)
    set(LIFEGUARD_PACKAGE lifeguard)
  else()
    set(LIFEGUARD_PACKAGE lifeguard-leaderboard)
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog @ONLY)
  add_custom_command(OUTPUT ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog.gz
    COMMAND gzip -9n -c ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog > ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog.gz
    DEPENDS ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog)
  add_custom_target(changelog-${component} ${_all} DEPENDS ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog.gz)
  install(FILES ${_out}/doc/${LIFEGUARD_PACKAGE}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${LIFEGUARD_PACKAGE} COMPONENT ${component})
endforeach()

# The Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lifeguard)
set(CPACK_PACKAGE_VERSION ${LIFEGUARD_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lifeguard developers")
set(CPACK_PACKAGE_CONTACT "The Lifeguard developers <lifeguard@users.noreply.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LIFEGUARD_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game service)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME lifeguard)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION "beach arcade game: save the swimmers
A small arcade game on a beach: walk along the shore and throw lifebuoys
to save the swimmers, and bananas at the sharks, conches, turtles, boats
and the sea monster that threaten them. Keyboard, gamepad, mouse or touch.
.
The package also holds lifeguard-verify, which replays a recorded run and
says what it scores (the leaderboard proves best scores with it).")
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME lifeguard-leaderboard)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "lifeguard (= ${LIFEGUARD_VERSION})")
set(CPACK_COMPONENT_SERVICE_DESCRIPTION "online leaderboard service for the Lifeguard game
The HTTP service that the game sends its best scores to: log-in by device,
display names, the top entries, and scores proved by replaying their
recordings. Stores in SQLite, or in PostgreSQL for several servers.")
include(CPack)
