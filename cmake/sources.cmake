# The sources and libraries every build shares (the desktop, the browser, the fuzz targets),
# listed once. The including file first provides the imported targets box2d::box2d,
# SQLite::SQLite3, nlohmann_json::nlohmann_json, SDL2::SDL2 and SDL2_mixer::SDL2_mixer.

# The engine knows nothing of this game; SDL stays in its own library.
file(GLOB_RECURSE VARKUN_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER VARKUN_ENGINE_SOURCES EXCLUDE REGEX "/engine/platform/sdl/")
file(GLOB_RECURSE VARKUN_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/platform/sdl/*.cpp)
file(GLOB_RECURSE VARKUN_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)

# The session (command line, assets, store, trace, frame chores) is a library the tests and tools
# drive too (the window loop included, over any platform); each executable adds its own shell
# around it: the desktop's main with its windowed and headless starts, or the page's entry.
file(GLOB VARKUN_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
set(VARKUN_APP_SHELL_SOURCES main headless windowed)
list(TRANSFORM VARKUN_APP_SHELL_SOURCES REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/app/\\1.cpp")
list(REMOVE_ITEM VARKUN_APP_SOURCES ${VARKUN_APP_SHELL_SOURCES})

# varkun_engine, varkun_sdl, varkun_game and varkun_app from the lists above; the session finds
# its assets in ASSETS unless told otherwise.
#   varkun_libraries(ASSETS folder)
function(varkun_libraries)
  cmake_parse_arguments(ARG "" "ASSETS" "" ${ARGN})
  add_library(varkun_engine STATIC ${VARKUN_ENGINE_SOURCES})
  target_include_directories(varkun_engine PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(varkun_engine PRIVATE box2d::box2d SQLite::SQLite3 nlohmann_json::nlohmann_json)

  add_library(varkun_sdl STATIC ${VARKUN_SDL_SOURCES})
  target_link_libraries(varkun_sdl PUBLIC varkun_engine PRIVATE SDL2::SDL2)
  # The desktop loads SDL2_mixer when the sound device opens (mixer_library.cpp), so it takes only
  # its header; the page links it.
  if(EMSCRIPTEN)
    target_link_libraries(varkun_sdl PRIVATE SDL2_mixer::SDL2_mixer)
  else()
    target_include_directories(varkun_sdl PRIVATE $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()

  add_library(varkun_game STATIC ${VARKUN_GAME_SOURCES})
  target_link_libraries(varkun_game PUBLIC varkun_engine)

  add_library(varkun_app STATIC ${VARKUN_APP_SOURCES})
  target_link_libraries(varkun_app PUBLIC varkun_game varkun_engine PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(varkun_app PRIVATE VARKUN_DEFAULT_ASSETS="${ARG_ASSETS}")
endfunction()
