# JUCE's modules are compiled once, into one static library that every target of the
# project links. Debian strips JUCE's bundled zlib, libpng and libjpeg: the system ones
# are used instead.

add_library(holmdarven_juce_config INTERFACE)
target_compile_definitions(holmdarven_juce_config INTERFACE
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_STANDALONE_APPLICATION=0
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_USE_XSHM=1
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
  $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)

add_library(holmdarven_juce STATIC)
target_link_libraries(holmdarven_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors
  PUBLIC
    holmdarven_juce_config
    ZLIB::ZLIB PNG::PNG JPEG::JPEG Threads::Threads ${CMAKE_DL_LIBS})
# JUCE's own sources are not ours to warn about.
target_compile_options(holmdarven_juce PRIVATE -w)

# Give users of the library the module include paths and definitions without
# recompiling the module sources.
foreach(prop INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
  set(values "")
  foreach(mod juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
              juce_gui_extra juce_audio_basics juce_audio_formats juce_audio_processors)
    list(APPEND values "$<TARGET_PROPERTY:juce::${mod},${prop}>")
  endforeach()
  set_property(TARGET holmdarven_juce APPEND PROPERTY ${prop} ${values})
endforeach()
target_include_directories(holmdarven_juce SYSTEM INTERFACE /usr/share/juce/modules)

# The libraries JUCE's Linux modules need at link time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HOLMDARVEN_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HOLMDARVEN_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(holmdarven_juce PUBLIC PkgConfig::HOLMDARVEN_FREETYPE PkgConfig::HOLMDARVEN_FONTCONFIG)
