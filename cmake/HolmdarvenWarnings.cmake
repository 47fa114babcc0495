# Warning flags and the floating-point rules of the project's own code. JUCE's sources are
# compiled with -w (HolmdarvenJuce.cmake) and its headers come in as system headers, so none of
# this reaches the framework.
option(HOLMDARVEN_WARNINGS_AS_ERRORS "Make a warning in the project's own code fail the build" OFF)

add_library(holmdarven_warnings INTERFACE)
add_library(holmdarven::warnings ALIAS holmdarven_warnings)
target_compile_options(holmdarven_warnings INTERFACE
  -Wall -Wextra -Wshadow
  # Every operation's order and precision is part of the product: no contraction
  # into fused multiply-adds and no fast-math reassociation.
  -ffp-contract=off -fno-fast-math)

# The stricter set, and warnings as errors where asked: every build of the project's own code
# (gcc or clang on Linux, MinGW-w64's gcc for Windows) compiles clean with them.
target_compile_options(holmdarven_warnings INTERFACE
  -Wpedantic -Wconversion -Wsign-conversion
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual -Wzero-as-null-pointer-constant -Wnon-virtual-dtor>)
if(HOLMDARVEN_WARNINGS_AS_ERRORS)
  target_compile_options(holmdarven_warnings INTERFACE -Werror)
endif()
