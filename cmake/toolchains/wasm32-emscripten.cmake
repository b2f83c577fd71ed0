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
# SDL's audio and its callbacks use these library functions, which this emscripten leaves out unasked (their
# names begin with "$", so they come from a file rather than through the shell).
get_filename_component(SKIRMORA_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../../src/platform/web ABSOLUTE)
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "${SKIRMORA_WEB_COMPILE_FLAGS} -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SKIRMORA_WEB_DIR}/library_functions.txt")

if(SKIRMORA_WEB_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR} "${SKIRMORA_WEB_LIBS}/lib/pkgconfig:${SKIRMORA_WEB_LIBS}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  # Every library is static: its own dependencies come from the .pc files' private lists.
  set(PKG_CONFIG_EXECUTABLE "pkg-config;--static" CACHE STRING "pkg-config for static libraries")
endif()

# The test programs run under the machine's node, whose WebAssembly has threads without asking (the option
# emscripten's own toolchain file gives it is refused by newer node).
find_program(SKIRMORA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SKIRMORA_NODE})
