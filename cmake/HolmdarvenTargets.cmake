# Warning flags and the floating-point rules of the project's own code.
add_library(holmdarven_warnings INTERFACE)
target_compile_options(holmdarven_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wno-deprecated-declarations
  # Every operation's order and precision is part of the product: no contraction
  # into fused multiply-adds and no fast-math reassociation.
  -ffp-contract=off -fno-fast-math)

# The plug-in's own code, built once and linked by both plug-ins, the tests, the
# benchmarks and the tools.
file(GLOB HOLMDARVEN_CORE_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/source/dsp/*.cpp"
  "${CMAKE_SOURCE_DIR}/source/processor/*.cpp"
  "${CMAKE_SOURCE_DIR}/source/editor/*.cpp")
add_library(holmdarven_core STATIC ${HOLMDARVEN_CORE_SOURCES})
target_include_directories(holmdarven_core PUBLIC "${CMAKE_SOURCE_DIR}/source")
target_link_libraries(holmdarven_core PUBLIC holmdarven_juce PRIVATE holmdarven_warnings)

# The identity settings of each build (name, unique ID, channel layouts): one small
# table per plug-in, linked by whatever binary stands for that build.
foreach(build HOLMDARVEN64 HOLMDARVEN)
  add_library(holmdarven_identity_${build} OBJECT "${CMAKE_SOURCE_DIR}/source/processor/identity/${build}Identity.cpp")
  target_link_libraries(holmdarven_identity_${build} PUBLIC holmdarven_core PRIVATE holmdarven_warnings)
endforeach()

# Helper for test binaries: GoogleTest + CTest discovery.
find_package(GTest REQUIRED)
include(GoogleTest)
function(holmdarven_add_gtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE holmdarven_warnings GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# holmdarven_add_realtime_test(<name> <sources>...): a test binary that watches the audio
# thread with RealTimeWatch (tests/support/). It replaces the allocator, so it stays out of the
# AddressSanitizer run.
function(holmdarven_add_realtime_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE holmdarven_realtime_watch holmdarven_warnings GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS release-only)
endfunction()
