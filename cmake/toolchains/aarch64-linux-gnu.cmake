# Cross-building for ARM64 Linux with Debian's aarch64 GCC against the sysroot made by scripts/arm64-sysroot
# (SKIRMORA_SYSROOT); programs built here run on the build machine under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
if(NOT SKIRMORA_SYSROOT)
  set(SKIRMORA_SYSROOT $ENV{SKIRMORA_SYSROOT})
endif()
if(NOT IS_DIRECTORY "${SKIRMORA_SYSROOT}")
  message(FATAL_ERROR "SKIRMORA_SYSROOT must name the folder scripts/arm64-sysroot made")
endif()
# try_compile projects configure with this file again: hand them the sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKIRMORA_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT ${SKIRMORA_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${SKIRMORA_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The sysroot's libraries find theirs through the sysroot's own folders, not the machine's.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-Wl,-rpath-link,${SKIRMORA_SYSROOT}/usr/lib/aarch64-linux-gnu:${SKIRMORA_SYSROOT}/lib/aarch64-linux-gnu")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${SKIRMORA_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${SKIRMORA_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${SKIRMORA_SYSROOT}/usr/share/pkgconfig")

# Tests, test discovery and the content build's tools run through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${SKIRMORA_SYSROOT})
