# The web page: agrimo.js, agrimo.wasm and agrimo.data (the authored data and the baked glyph atlas), then the
# page itself assembled with them into ${CMAKE_BINARY_DIR}/site, precompressed, ready to serve.
set(_site ${CMAKE_BINARY_DIR}/site)
set(_font ${CMAKE_BINARY_DIR}/assets/ui.font)
set(_baker ${CMAKE_BINARY_DIR}/host/agrimo-bake-font)

# The baker runs at build time on this machine, so it is compiled with the machine's own compiler.
find_program(AGRIMO_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(_baker_sources ${CMAKE_CURRENT_SOURCE_DIR}/agrimo_bake_font.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/render/gl/BakedFont.cpp ${PROJECT_SOURCE_DIR}/src/platform/render/gl/FontAtlas.cpp)
add_custom_command(OUTPUT ${_baker}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${AGRIMO_HOST_CXX} -std=c++20 -O2 -I${PROJECT_SOURCE_DIR}/src ${_baker_sources} -o ${_baker}
    DEPENDS ${_baker_sources}
    COMMENT "Building the glyph atlas baker with the host compiler")

# Every character of the authored data and of the game's own texts, plus ASCII.
set(_text_dirs ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/src/ui ${PROJECT_SOURCE_DIR}/src/content
    ${PROJECT_SOURCE_DIR}/src/onboarding ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src/economy)
file(GLOB_RECURSE _text_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.json ${PROJECT_SOURCE_DIR}/src/ui/*.cpp
    ${PROJECT_SOURCE_DIR}/src/content/*.cpp ${PROJECT_SOURCE_DIR}/src/onboarding/*.cpp)
add_custom_command(OUTPUT ${_font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
    COMMAND ${_baker} ${_font} ${_text_dirs}
    DEPENDS ${_baker} ${_text_files}
    COMMENT "Baking the glyph atlas")
add_custom_target(agrimo_web_font DEPENDS ${_font})

file(GLOB_RECURSE _data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
add_executable(agrimo-web agrimo_web.cpp)
set_target_properties(agrimo-web PROPERTIES OUTPUT_NAME agrimo SUFFIX ".js")
target_link_libraries(agrimo-web PRIVATE agrimo_game)
agrimo_set_warnings(agrimo-web)
add_dependencies(agrimo-web agrimo_web_font)
set_property(TARGET agrimo-web APPEND PROPERTY LINK_DEPENDS ${_font} ${_data_files})
target_link_options(agrimo-web PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sMAXIMUM_MEMORY=256MB
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    -sEXIT_RUNTIME=0
    -lopenal
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${_font}@/assets/ui.font")

# The page: our own HTML, manifest and generated icons next to the build's files, with .gz copies.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB _page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${_site}/index.html
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-site ${PROJECT_SOURCE_DIR}/web
        ${CMAKE_CURRENT_BINARY_DIR} ${_site}
    DEPENDS agrimo-web ${_page_files} ${PROJECT_SOURCE_DIR}/tools/web-site ${PROJECT_SOURCE_DIR}/tools/web-icon.py
    COMMENT "Assembling the page in ${_site}")
add_custom_target(agrimo_web_site ALL DEPENDS ${_site}/index.html)
