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
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/node-files.js"
  "SHELL:--embed-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--embed-file ${WEB_FONTS}/DejaVuSansMono.ttf@${WEB_FONTS}/DejaVuSansMono.ttf")
set_property(TARGET lifeguard APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/node-files.js)
