# The web page: agrimo.js, agrimo.wasm and agrimo.data (the authored data and the baked glyph atlas of the
# Latin font), ui-fallback.font (the glyphs only the fallback fonts have: Chinese, fetched when a text first
# needs them), then the page itself assembled with them into ${CMAKE_BINARY_DIR}/site, precompressed.
set(_site ${CMAKE_BINARY_DIR}/site)
set(_font ${CMAKE_BINARY_DIR}/assets/ui.font)
set(_fallback_font ${CMAKE_CURRENT_BINARY_DIR}/ui-fallback.font)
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
add_custom_command(OUTPUT ${_font} ${_fallback_font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
    COMMAND ${_baker} ${_font} ${_text_dirs} --fallback-out ${_fallback_font}
    DEPENDS ${_baker} ${_text_files}
    COMMENT "Baking the glyph atlas")
add_custom_target(agrimo_web_font DEPENDS ${_font} ${_fallback_font})

# The authored data as packed: the same files, JSON without indentation.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE _data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set(_data ${CMAKE_BINARY_DIR}/packed-data)
add_custom_command(OUTPUT ${_data}/levels.json
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-data ${PROJECT_SOURCE_DIR}/data ${_data}
    DEPENDS ${_data_files} ${PROJECT_SOURCE_DIR}/tools/web-data
    COMMENT "Packing the authored data")
add_custom_target(agrimo_web_data DEPENDS ${_data}/levels.json)

# Size over speed for the page: the engine and the game compiled for size and optimised across files at link.
set(_size_options -Oz -flto)
foreach(target agrimo_platform agrimo_rules agrimo_views agrimo_game)
    target_compile_options(${target} PRIVATE ${_size_options})
endforeach()

# Except the vector-picture rasteriser, which the first frame runs for the loading cover: at -Oz emcc also
# turns off inlining, so each of its per-pixel vector steps is a call. Compiled for speed it rasterises a
# picture about twice as fast in the browser's first-tier code, and is no larger.
# The glyph atlas's decoder likewise: the whole atlas is decoded, a pixel at a time, before the first frame.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/render/VectorImage.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/render/gl/BakedFont.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform PROPERTIES COMPILE_OPTIONS "-O2;-finline-functions")

add_executable(agrimo-web agrimo_web.cpp)
target_compile_options(agrimo-web PRIVATE ${_size_options})
set_target_properties(agrimo-web PROPERTIES OUTPUT_NAME agrimo SUFFIX ".js")
target_link_libraries(agrimo-web PRIVATE agrimo_game)
agrimo_set_warnings(agrimo-web)
add_dependencies(agrimo-web agrimo_web_font agrimo_web_data)
set_property(TARGET agrimo-web APPEND PROPERTY LINK_DEPENDS ${_font} ${_data}/levels.json)
target_link_options(agrimo-web PRIVATE
    ${_size_options}
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sMAXIMUM_MEMORY=256MB
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    -sEXIT_RUNTIME=0
    -lopenal
    "SHELL:--preload-file ${_data}@/data"
    "SHELL:--preload-file ${_font}@/assets/ui.font")

# Binaryen's optimiser once more over the linked module, until it gains nothing: a few kilobytes emcc's own
# pass leaves. The features are the ones emcc builds for.
find_program(AGRIMO_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET agrimo-web POST_BUILD
    COMMAND ${AGRIMO_WASM_OPT} -Oz --converge --enable-sign-ext --enable-mutable-globals --enable-exception-handling
        ${CMAKE_CURRENT_BINARY_DIR}/agrimo.wasm -o ${CMAKE_CURRENT_BINARY_DIR}/agrimo.wasm
    COMMENT "Optimising agrimo.wasm for size")

# The page: our own HTML, manifest and generated icons next to the build's files, with .br and .gz copies.
file(GLOB _page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${_site}/index.html
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-site ${PROJECT_SOURCE_DIR}/web
        ${CMAKE_CURRENT_BINARY_DIR} ${_site}
    DEPENDS agrimo-web ${_fallback_font} ${_page_files} ${PROJECT_SOURCE_DIR}/tools/web-site ${PROJECT_SOURCE_DIR}/tools/web-icon.py
    COMMENT "Assembling the page in ${_site}")
add_custom_target(agrimo_web_site ALL DEPENDS ${_site}/index.html)
