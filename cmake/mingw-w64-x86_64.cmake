# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix thread model) and running under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELLICOR_MINGW_HOST x86_64-w64-mingw32)
# The posix thread model gives std::thread and std::mutex; the win32 model lacks them.
set(CMAKE_C_COMPILER ${PELLICOR_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELLICOR_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${PELLICOR_MINGW_HOST}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PELLICOR_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry their C and C++ runtimes and the thread library inside, so they import only
# DLLs that Windows ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and test discovery run under Wine; the top-level CMakeLists adds the private
# prefix inside the build folder as the wrapper's first argument.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
