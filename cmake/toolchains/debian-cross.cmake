# Shared part of the ARM toolchain files: Debian's cross compiler for ZOZI_CROSS_TRIPLET, the
# libraries and pkg-config files of that architecture's multiarch -dev packages, and qemu-user
# to run what the build runs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZOZI_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZOZI_CROSS_TRIPLET}-g++)
# find_library and find_package search /usr/lib/<triplet> first, the host's libraries never.
set(CMAKE_LIBRARY_ARCHITECTURE ${ZOZI_CROSS_TRIPLET})
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
# Debian ships no <triplet>-pkg-config wrapper in this release: the host's pkg-config reads the
# target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZOZI_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Without -L: the multiarch libc and loader of the target's packages are the ones the binaries
# run on (the cross toolchain's own loader does not match them, and threads crash).
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZOZI_CROSS_QEMU})
