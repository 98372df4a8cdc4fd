# The browser build's program: lifeguard.js and lifeguard.wasm (the page is web/'s),
# with the fonts inside the .wasm. It also runs under node, where
# the host's own files are reached through src/app/web/node-files.js.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans.ttf DejaVuSansMono.ttf)
  if(NOT EXISTS ${WEB_FONTS}/${face})
    message(FATAL_ERROR "${WEB_FONTS}/${face} is missing: run scripts/setup")
  endif()
endforeach()
target_link_options(lifeguard PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web,node
  -sINVOKE_RUN=1 -lnodefs.js -lidbfs.js
  -sFETCH=1 "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/node-files.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/page-store.js"
  "SHELL:--post-js ${PROJECT_SOURCE_DIR}/src/app/web/page-sound.js"
  "SHELL:--embed-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--embed-file ${WEB_FONTS}/DejaVuSansMono.ttf@${WEB_FONTS}/DejaVuSansMono.ttf")
set_property(TARGET lifeguard APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/node-files.js
  ${PROJECT_SOURCE_DIR}/src/app/web/page-store.js ${PROJECT_SOURCE_DIR}/src/app/web/page-sound.js)

# The page of our own beside the program (web/): the leaderboard it talks to is
# LIFEGUARD_WEB_LEADERBOARD (empty: the page's own origin, as make web-serve
# serves it); on a static host set it here, or in the built index.html's meta tag.
set(LIFEGUARD_WEB_LEADERBOARD "" CACHE STRING "Leaderboard address the browser page uses (empty: its own origin)")
# page/ holds what a web server serves, and nothing else of the build.
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/page/index.html @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/web/loader.js ${CMAKE_BINARY_DIR}/page/loader.js COPYONLY)
add_custom_command(TARGET lifeguard POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:lifeguard>/lifeguard.js
          $<TARGET_FILE_DIR:lifeguard>/lifeguard.wasm ${CMAKE_BINARY_DIR}/page/
  COMMENT "The page's files in ${CMAKE_BINARY_DIR}/page")
