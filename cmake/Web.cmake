# The libraries of the web build, as scripts/web compiled them from Debian's source packages into
# prefixes outside the checkout. Each gets the target name the desktop build's finds give it.
foreach(var QC_WEB_HEADERS QC_WEB_SDL2 QC_WEB_BULLET QC_WEB_RECAST)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set: build the web version with scripts/web")
  endif()
endforeach()

# nlohmann/json and stb: a folder of links to their headers only.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${QC_WEB_HEADERS})
set(STB_INCLUDE_DIR ${QC_WEB_HEADERS}/stb)

# emcc puts its own SDL 1 headers on the path; SDL2's folder comes first.
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${QC_WEB_SDL2}/lib/libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM BEFORE INTERFACE ${QC_WEB_SDL2}/include/SDL2)

# OpenGL ES 3 is WebGL 2, from emscripten itself.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${QC_WEB_BULLET}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${QC_WEB_BULLET}/lib/libBulletDynamics.a
                      ${QC_WEB_BULLET}/lib/libBulletCollision.a ${QC_WEB_BULLET}/lib/libLinearMath.a)

foreach(module Recast Detour DetourCrowd)
  add_library(Recast::${module} STATIC IMPORTED)
  set_target_properties(Recast::${module} PROPERTIES IMPORTED_LOCATION ${QC_WEB_RECAST}/lib/lib${module}.a)
  target_include_directories(Recast::${module} SYSTEM INTERFACE ${QC_WEB_RECAST}/include/recastnavigation)
endforeach()
target_link_libraries(Recast::DetourCrowd INTERFACE Recast::Detour)

# The game relies on exceptions (a corrupt record is reported, not fatal): WebAssembly's own.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has coroutines in std::experimental only (see platform/routines/Coroutine.h), which
# clang 14 marks as going away in clang 15.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
