# The browser build (Emscripten): the same engine, game and session as the desktop, over
# SDL2, SDL2_mixer, Box2D and SQLite built for the browser by scripts/web into VARKUN_WEB_PREFIX.
# It makes the page in ${CMAKE_BINARY_DIR}/page: varkun.js, varkun.wasm, varkun.data (the assets),
# sounds/ (every clip compressed) and the files of web/page.

set(VARKUN_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser's libraries")
if(NOT VARKUN_WEB_PREFIX OR NOT EXISTS "${VARKUN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs its libraries: build it with scripts/web")
endif()
set(WEB_PREFIX "${VARKUN_WEB_PREFIX}")

function(web_library name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${WEB_PREFIX}/lib/${file}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
web_library(box2d::box2d libbox2d.a "${WEB_PREFIX}/include")
web_library(SQLite::SQLite3 libsqlite3.a "${WEB_PREFIX}/include")
web_library(SDL2::SDL2 libSDL2.a "${WEB_PREFIX}/include/SDL2")
web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${WEB_PREFIX}/include/SDL2")
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                              "${WEB_PREFIX}/json/include")

# The game catches the JSON parser's and a behaviour's exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Older Emscripten ships a libc++ without <source_location> and without the floating-point
# from_chars and to_chars: cmake/web-compat stands in for exactly what is missing.
include(CheckIncludeFileCXX)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_include_file_cxx(source_location VARKUN_HAVE_SOURCE_LOCATION)
check_cxx_source_compiles("
#include <charconv>
int main() { double d = 0; char b[32]; auto r = std::from_chars(b, b + 1, d);
  auto w = std::to_chars(b, b + 32, 1.5f); return r.ptr == w.ptr; }" VARKUN_HAVE_FLOAT_CHARCONV)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT VARKUN_HAVE_SOURCE_LOCATION)
  include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat)
endif()
if(NOT VARKUN_HAVE_FLOAT_CHARCONV)
  add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web-compat/float_charconv.hpp")
endif()

# The desktop's libraries, but no screenshots in a browser: the page has no command line to ask
# for one, and no libpng.
include(${CMAKE_SOURCE_DIR}/cmake/sources.cmake)
list(FILTER VARKUN_SDL_SOURCES EXCLUDE REGEX "engine/platform/sdl/screenshot")
varkun_libraries(ASSETS "/assets")

# Every clip rendered at build time by the game's own synth run under Node, then compressed
# (Opus, Debian's opusenc) into the page's sounds/ folder: the browser decodes them and plays
# them through its own audio graph (app/web/web_audio.cpp), so the phone neither renders sound
# nor holds its samples in the game's memory.
add_executable(render_sounds app/web/render_sounds.cpp)
target_link_libraries(render_sounds PRIVATE varkun_game varkun_engine)
target_link_options(render_sounds PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
file(GLOB SOUND_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*)
set(SOUND_WAVS ${CMAKE_BINARY_DIR}/sound-wavs)
set(PAGE_SOUNDS ${CMAKE_BINARY_DIR}/page/sounds)
add_custom_command(
  OUTPUT ${PAGE_SOUNDS}/.encoded
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SOUND_WAVS} ${PAGE_SOUNDS}
  COMMAND node $<TARGET_FILE:render_sounds> ${CMAKE_SOURCE_DIR}/assets ${SOUND_WAVS}
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/encode-sounds.js ${SOUND_WAVS} ${PAGE_SOUNDS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SOUND_WAVS}
  COMMAND ${CMAKE_COMMAND} -E touch ${PAGE_SOUNDS}/.encoded
  DEPENDS render_sounds ${SOUND_DESCRIPTIONS} ${CMAKE_SOURCE_DIR}/web/tools/encode-sounds.js
  COMMENT "Rendering and compressing the sounds for the page"
  VERBATIM)
add_custom_target(web_sounds DEPENDS ${PAGE_SOUNDS}/.encoded)

# The page's files, copied beside the build's own output.
set(PAGE ${CMAKE_BINARY_DIR}/page)
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)

add_executable(varkun app/web/web_main.cpp app/web/save_sync.cpp app/web/web_audio.cpp)
target_link_libraries(varkun PRIVATE varkun_app varkun_game varkun_sdl varkun_engine SDL2::SDL2)
set_target_properties(varkun PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PAGE} SUFFIX ".js")
target_link_options(
  varkun PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall -lidbfs.js
  # SDL's audio calls these from its own JavaScript; Emscripten keeps only what is asked for.
  # (A file, since a '$' does not pass through CMake and make unharmed.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-js-functions.json
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
set_property(TARGET varkun APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${ASSET_FILES})
# The page's own files beside the game, its icons drawn from the runner's sheet, its service
# worker stamped with the build's files and their hashes, and a compressed copy of each file
# that compresses, again whenever any of them changes.
add_custom_command(
  OUTPUT ${PAGE}/.stamp
  COMMAND ${CMAKE_COMMAND} -E copy ${PAGE_FILES} ${PAGE}
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/make-icons.js ${CMAKE_SOURCE_DIR}/assets ${PAGE}
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/precompress.js ${PAGE} varkun.wasm varkun.data
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/stamp-worker.js ${PAGE}
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/precompress.js ${PAGE}
  COMMAND ${CMAKE_COMMAND} -E touch ${PAGE}/.stamp
  DEPENDS varkun web_sounds ${PAGE_SOUNDS}/.encoded ${PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/tools/make-icons.js
          ${CMAKE_SOURCE_DIR}/web/tools/stamp-worker.js ${CMAKE_SOURCE_DIR}/web/tools/precompress.js
          ${CMAKE_SOURCE_DIR}/assets/sprites/varkun.sheet
  COMMENT "Putting the page together"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${PAGE}/.stamp)
