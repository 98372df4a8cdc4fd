# The libraries of the browser build (emcmake). The same target names as the
# native build's, so that everything past this file reads alike for both:
#  - SDL2, SDL2_ttf: emscripten's ports (its cache, EM_CACHE, holds them; scripts/setup --web
#    lays them out from a local folder when one is given, else emscripten downloads them);
#  - OpenAL: emscripten's own, over WebAudio;
#  - GLM, nlohmann-json, CLI11, fmt (header-only): Debian's headers, seen through a folder
#    of their own so that no other system header reaches the compiler;
#  - Box2D and Detour: compiled here from their upstream tags, or from the tarballs in
#    LIFEGUARD_THIRD_PARTY when that folder is given;
#  - SQLite: its amalgamation (LIFEGUARD_SQLITE_DIR, made by scripts/setup --web).
include(FetchContent)

# Exceptions are caught as on the desktop (emscripten's default ends the program at
# the first throw, caught or not): WebAssembly's own exception handling, which costs
# nothing until something throws (Chrome 95, Firefox 100, Safari 15.2 and later).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(LIFEGUARD_THIRD_PARTY "" CACHE PATH "A folder with the Box2D and Recast tarballs (none: download them)")
set(LIFEGUARD_SQLITE_DIR "${PROJECT_SOURCE_DIR}/.web-deps/sqlite" CACHE PATH "SQLite's amalgamation (sqlite3.c, sqlite3.h)")

# No threads in the page: a plain static host gives no cross-origin isolation.
set(WEB_PORTS -sUSE_SDL=2 -sUSE_SDL_TTF=2)
add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_compile_options(SDL2::SDL2 INTERFACE ${WEB_PORTS})
target_link_options(SDL2::SDL2 INTERFACE ${WEB_PORTS})
add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2::SDL2)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

set(WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir glm nlohmann CLI fmt)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup (and scripts/setup --web)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web-include ${WEB_HEADERS})
target_compile_options(web_headers INTERFACE -Wno-deprecated-experimental-coroutine)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)
add_library(web_fmt INTERFACE)
target_link_libraries(web_fmt INTERFACE web_headers)
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS web_fmt)

# A tarball from the local folder (checked against its known digest), else the upstream tag.
function(lifeguard_fetch name tarball sha256 repository tag)
  if(LIFEGUARD_THIRD_PARTY)
    FetchContent_Declare(${name} URL ${LIFEGUARD_THIRD_PARTY}/${tarball} URL_HASH SHA256=${sha256}
                         DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
  else()
    FetchContent_Declare(${name} GIT_REPOSITORY ${repository} GIT_TAG ${tag})
  endif()
endfunction()

lifeguard_fetch(box2d box2d-2.4.1.tar.gz e7cebeb974523c751170650c2f8e9fd987e222171701bec11b138dfb96c51011
                https://github.com/erincatto/box2d.git v2.4.1)
lifeguard_fetch(recast recastnavigation-e75adf8.tar.gz 8d7bbe78e587655168edc4818cdebf6f2134bd0cd5238a731f5d7c7d6d15215d
                https://github.com/recastnavigation/recastnavigation.git e75adf86f91eb3082220085e42dda62679f9a3ea)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_DEMO OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_TESTS OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_EXAMPLES OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(box2d recast)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()
# The native build finds Detour's headers under recastnavigation/; here they sit in each library's Include/.
add_library(detour INTERFACE)
target_link_libraries(detour INTERFACE DetourCrowd Detour)

if(NOT EXISTS ${LIFEGUARD_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "SQLite's amalgamation is not in ${LIFEGUARD_SQLITE_DIR}: run scripts/setup --web")
endif()
add_library(sqlite3 STATIC ${LIFEGUARD_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${LIFEGUARD_SQLITE_DIR})
# One thread; the write-ahead log's index in the connection's own memory (exclusive
# locking), since the browser's file system shares no memory map between connections.
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_DEFAULT_LOCKING_MODE=1
                           SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS sqlite3)
