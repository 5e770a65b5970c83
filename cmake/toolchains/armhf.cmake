# 32-bit ARM (the phone's armeabi-v7a): Debian's armhf cross compiler, ARMv7-A with VFPv3-D16 and
# Thumb-2 by default. Use with -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake.
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(ZOZI_CROSS_TRIPLET arm-linux-gnueabihf)
set(ZOZI_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# GCC notes on every std::vector iterator that its 32-bit ARM argument passing changed in GCC 7.1;
# everything here is built by one compiler, so the note says nothing.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
