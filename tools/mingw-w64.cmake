# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads
# flavour, g++-mingw-w64-x86-64-posix, whose libstdc++ has std::thread and
# the rest of the standard library). With -DKELT_QT=OFF it builds the core layers,
# its tests and kelt-cli.exe; tools/test-windows.sh runs them under Wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DKELT_QT=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELT_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KELT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELT_MINGW}-windres)

# Libraries and headers of the target only (Debian puts them under
# /usr/x86_64-w64-mingw32), programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KELT_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that run on their own on any Windows: the C++ runtime, the thread
# library and zlib (libz-mingw-w64-dev) linked in, no DLL to carry along.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# This GCC 12 warns of a memcpy "overlap" inside std::string's operator+ at -O2,
# of a size no string can have; it says nothing about KELT's code.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
set(ZLIB_USE_STATIC_LIBS ON)

# What Debian has only for the build machine: GoogleTest as sources
# (googletest), built with this compiler, and nlohmann-json's headers
# (nlohmann-json3-dev), which are the same for every target.
set(KELT_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
set(KELT_JSON_HEADERS /usr/include CACHE PATH "")

# CTest runs the test programs through Wine.
find_program(KELT_WINE NAMES wine wine64 NO_CMAKE_FIND_ROOT_PATH)
if(KELT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELT_WINE})
endif()
