# Cross-building for 64-bit Windows with Debian's MinGW-w64 GCC (its POSIX thread model, for std::thread),
# against the libraries scripts/windows-libs builds (SKIRMORA_WINDOWS_LIBS); programs run under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
if(NOT SKIRMORA_WINDOWS_LIBS)
  set(SKIRMORA_WINDOWS_LIBS $ENV{SKIRMORA_WINDOWS_LIBS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKIRMORA_WINDOWS_LIBS)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${SKIRMORA_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries first: find_library would take a DLL's import library otherwise.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .dll.a .lib)
# One executable with no DLLs of the compiler's beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(SKIRMORA_WINDOWS_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR} "${SKIRMORA_WINDOWS_LIBS}/lib/pkgconfig:${SKIRMORA_WINDOWS_LIBS}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  # Every library is static: its own dependencies come from the .pc files' private lists.
  set(PKG_CONFIG_EXECUTABLE "pkg-config;--static" CACHE STRING "pkg-config for static libraries")
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
