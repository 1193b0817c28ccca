# Third-party libraries come from Debian's packages. Under emscripten the system include folder must not be
# added (it shadows emscripten's libc), so the header-only libraries are reached through a folder of symlinks.
if(EMSCRIPTEN)
    # Faulty content is caught as an exception; emscripten only catches them when asked to. The browser's own
    # exception handling costs far fewer bytes than emscripten's JavaScript one (a wrapper around every call
    # that may throw), and every browser with WebGL 2 on a phone has it.
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)
    set(_hdr ${CMAKE_BINARY_DIR}/third_party_include)
    file(MAKE_DIRECTORY ${_hdr})
    foreach(lib nlohmann fmt glm stb)
        if(NOT EXISTS ${_hdr}/${lib})
            file(CREATE_LINK /usr/include/${lib} ${_hdr}/${lib} SYMBOLIC)
        endif()
    endforeach()
    add_library(agrimo_third_party INTERFACE)
    target_include_directories(agrimo_third_party SYSTEM INTERFACE ${_hdr})
    # fmt without std::locale: the game formats no number by locale, and the locale's facets weigh ~100 KB.
    target_compile_definitions(agrimo_third_party INTERFACE FMT_HEADER_ONLY=1 FMT_STATIC_THOUSANDS_SEPARATOR=',')
    set(AGRIMO_HAS_SQLITE OFF)
else()
    find_package(nlohmann_json 3.10 REQUIRED)
    find_package(fmt REQUIRED)
    find_package(glm REQUIRED)
    find_package(SQLite3 REQUIRED)
    add_library(agrimo_third_party INTERFACE)
    target_link_libraries(agrimo_third_party INTERFACE nlohmann_json::nlohmann_json fmt::fmt-header-only glm::glm SQLite::SQLite3)
    set(AGRIMO_HAS_SQLITE ON)
    # The desktop window and renderer: GLFW with an EGL context for OpenGL ES 3.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(AGRIMO_GL REQUIRED IMPORTED_TARGET glfw3 glesv2 egl)
    # Sound output: OpenAL (the browser build uses emscripten's own, linked with -lopenal).
    pkg_check_modules(AGRIMO_AL REQUIRED IMPORTED_TARGET openal)
    if(AGRIMO_BUILD_TESTS)
        find_package(GTest REQUIRED)
    endif()
    if(AGRIMO_BUILD_BENCH)
        find_package(benchmark REQUIRED)
    endif()
endif()
