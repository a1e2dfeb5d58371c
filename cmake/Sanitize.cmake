# SPDX-License-Identifier: GPL-3.0-or-later
# PARLOMAT_SANITIZE=ON: every target with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang). Undefined behaviour aborts instead of
# printing and going on, so a finding fails the test that met it. -O1 keeps
# the build and the run quick while the stacks stay readable.
if(NOT PARLOMAT_SANITIZE)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PARLOMAT_SANITIZE needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# What the runtime is told, for tests and for the programs they start. The
# suppression files name only findings inside Qt or Chromium themselves.
set(PARLOMAT_SANITIZER_DIR ${CMAKE_SOURCE_DIR}/tests/sanitizers)
set(PARLOMAT_ASAN_OPTIONS
    "detect_leaks=1:check_initialization_order=1:halt_on_error=1")
set(PARLOMAT_UBSAN_OPTIONS
    "print_stacktrace=1:halt_on_error=1:suppressions=${PARLOMAT_SANITIZER_DIR}/ubsan.supp")
set(PARLOMAT_LSAN_OPTIONS "suppressions=${PARLOMAT_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
