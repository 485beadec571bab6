# Cross build for 64-bit Windows with Debian's mingw-w64 (package mingw-w64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# scripts/cross-windows uses it and supplies libjpeg.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(EMBM_MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX thread model: GCC 12's win32 model has no std::mutex, which
# GoogleTest needs; winpthread is linked statically like the rest.
set(CMAKE_C_COMPILER ${EMBM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EMBM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${EMBM_MINGW_PREFIX}-windres)
set(CMAKE_AR ${EMBM_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${EMBM_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${EMBM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC on 64-bit Windows cannot align the stack beyond 16 bytes, yet it spills
# 32-byte AVX registers with aligned moves (GCC bug 54412); the assembler turns
# every aligned vector move into an unaligned one, so the AVX2 code paths are
# safe to run.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# The program runs without the mingw runtime DLLs (libstdc++, libgcc,
# winpthread) beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
