# Every library comes from Debian's packages (README's set-up commands install them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

# Expat's 16-bit build: XML_Char is a UTF-16 code unit. Its functions have the 8-bit build's names, so it is
# linked in and kept out of the executable's exported symbols: the system libraries loaded into the process
# (fontconfig, and through libdecor's plugin pango on Wayland) then keep the 8-bit Expat they were built for,
# and read their configuration files.
find_library(EXPATW_STATIC_LIBRARY NAMES libexpatw.a REQUIRED)
add_library(Sunstones::expatw INTERFACE IMPORTED)
target_link_libraries(Sunstones::expatw INTERFACE ${EXPATW_STATIC_LIBRARY})
target_link_options(Sunstones::expatw INTERFACE "LINKER:--exclude-libs,libexpatw.a")
target_compile_definitions(Sunstones::expatw INTERFACE XML_UNICODE)

find_library(MNG_LIBRARY NAMES mng REQUIRED)
find_path(MNG_INCLUDE_DIR NAMES libmng.h REQUIRED)
add_library(Sunstones::mng INTERFACE IMPORTED)
target_link_libraries(Sunstones::mng INTERFACE ${MNG_LIBRARY})
target_include_directories(Sunstones::mng INTERFACE ${MNG_INCLUDE_DIR})

if(SUNSTONES_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(SUNSTONES_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
