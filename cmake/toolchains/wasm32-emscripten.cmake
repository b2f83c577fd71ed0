# Building for the browser with Debian's emscripten, against the libraries scripts/web-libs builds
# (SKIRMORA_WEB_LIBS); programs built here run under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT SKIRMORA_WEB_LIBS)
  set(SKIRMORA_WEB_LIBS $ENV{SKIRMORA_WEB_LIBS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKIRMORA_WEB_LIBS)
list(APPEND CMAKE_FIND_ROOT_PATH ${SKIRMORA_WEB_LIBS})

include(${CMAKE_CURRENT_LIST_DIR}/../web-flags.cmake)
set(CMAKE_C_FLAGS_INIT "${SKIRMORA_WEB_COMPILE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${SKIRMORA_WEB_COMPILE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${SKIRMORA_WEB_COMPILE_FLAGS}")

if(SKIRMORA_WEB_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR} "${SKIRMORA_WEB_LIBS}/lib/pkgconfig:${SKIRMORA_WEB_LIBS}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  # Every library is static: its own dependencies come from the .pc files' private lists.
  set(PKG_CONFIG_EXECUTABLE "pkg-config;--static" CACHE STRING "pkg-config for static libraries")
endif()
