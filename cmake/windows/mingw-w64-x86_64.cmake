# Cross-building for Windows x86_64 with Debian's MinGW-w64 (posix threads).
# WIN_PREFIX names the folders with the libraries built for Windows (Qt, SQLite, libqrencode,
# libzip), separated by colons as in PATH; they and MinGW's own folder are searched for
# libraries, headers and CMake packages, and nothing of the Linux system is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJDUMP ${triple}-objdump CACHE FILEPATH "objdump for Windows binaries")

if(NOT WIN_PREFIX AND DEFINED ENV{WIN_PREFIX})
  set(WIN_PREFIX $ENV{WIN_PREFIX})
endif()
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIN_PREFIX)

string(REPLACE ":" ";" win_prefixes "${WIN_PREFIX}")
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${win_prefixes})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files.
if(WIN_PREFIX)
  set(pc_dirs)
  foreach(dir IN LISTS win_prefixes)
    list(APPEND pc_dirs ${dir}/lib/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" pc_dirs "${pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
