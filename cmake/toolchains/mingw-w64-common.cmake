# Shared part of the Windows cross toolchains (Debian's mingw-w64, posix
# thread model: the framework needs std::thread). Included by the
# architecture files, which set ORVANTA_MINGW_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix variants explicitly, whatever the alternatives point at.
set(CMAKE_C_COMPILER "${ORVANTA_MINGW_TRIPLE}-gcc-posix")
set(CMAKE_CXX_COMPILER "${ORVANTA_MINGW_TRIPLE}-g++-posix")
set(CMAKE_RC_COMPILER "${ORVANTA_MINGW_TRIPLE}-windres")

set(CMAKE_FIND_ROOT_PATH "/usr/${ORVANTA_MINGW_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, winpthread) is linked in,
# so that the DLLs and the test programs import only Windows system DLLs.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
