# Warning flags and the floating-point rules of the project's own code.
add_library(holmdarven_warnings INTERFACE)
target_compile_options(holmdarven_warnings INTERFACE
  -Wall -Wextra -Wshadow
  # Every operation's order and precision is part of the product: no contraction
  # into fused multiply-adds and no fast-math reassociation.
  -ffp-contract=off -fno-fast-math)
