# 64-bit ARM (the phone's arm64-v8a): Debian's arm64 cross compiler. Use with
# -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm64.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZOZI_CROSS_TRIPLET aarch64-linux-gnu)
set(ZOZI_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
