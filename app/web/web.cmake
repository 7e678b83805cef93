# The browser build of hexhouse (docs/web.md), included by app/CMakeLists.txt under emscripten
# (cmake --preset web): build/web/ gets index.html (from index.html here), hexhouse.js, hexhouse.wasm and
# hexhouse.data (the assets and the font, preloaded into the virtual file system at the paths the game
# reads: /assets, and the font's own path).
get_target_property(hex_web_sources hexhouse SOURCES)
list(FILTER hex_web_sources EXCLUDE REGEX "(^|/)main\\.cpp$")
set_property(TARGET hexhouse PROPERTY SOURCES ${hex_web_sources} ${CMAKE_CURRENT_SOURCE_DIR}/web/web_main.cpp)
set_target_properties(hexhouse PROPERTIES SUFFIX ".js")

set(hex_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(hexhouse PRIVATE
  # WebGL 2 (OpenGL ES 3.0) only.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # The house's meshes and textures grow the heap past its first size.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
  # main returns and the browser calls the frame's tick; the runtime stays.
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_hexQuery -sEXPORTED_RUNTIME_METHODS=ccall
  # The player's settings in IndexedDB (the page mounts the folder).
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # What only the generators read.
  "SHELL:--exclude-file *.py"
  "SHELL:--preload-file ${hex_web_font}@${hex_web_font}")
set_property(TARGET hexhouse APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html)

set(HEX_WEB_NAME hexhouse)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
