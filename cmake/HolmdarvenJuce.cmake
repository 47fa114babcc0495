# JUCE's modules are compiled once, into three static libraries, each on the one before: the
# core module (all that the saved state uses), the audio basics (all that the DSP layer may
# use), and the rest of the framework for the plug-in, its editor, its wrappers and the tools.
# Debian strips JUCE's bundled zlib, libpng and libjpeg: the system ones are used instead.

# Debian's JUCE package says where its modules are.
if(NOT IS_DIRECTORY "${JUCE_MODULES_DIR}")
  message(FATAL_ERROR "The JUCE package gave no modules folder (JUCE_MODULES_DIR)")
endif()

add_library(holmdarven_juce_config INTERFACE)
add_library(holmdarven::juce_config ALIAS holmdarven_juce_config)
target_compile_definitions(holmdarven_juce_config INTERFACE
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  # Nothing here runs a modal loop: hosts drive the editor from their own event loop.
  JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_STANDALONE_APPLICATION=0
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_USE_XSHM=1
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
  $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
target_include_directories(holmdarven_juce_config SYSTEM INTERFACE "${JUCE_MODULES_DIR}")

# holmdarven_juce_modules(<library> <module>...): the modules' include paths and definitions, for
# the library's own sources and for its users.
function(holmdarven_juce_modules library)
  foreach(prop INCLUDE_DIRECTORIES COMPILE_DEFINITIONS)
    foreach(module IN LISTS ARGN)
      set_property(TARGET ${library} APPEND PROPERTY ${prop} "$<TARGET_PROPERTY:juce::${module},INTERFACE_${prop}>")
      set_property(TARGET ${library} APPEND PROPERTY INTERFACE_${prop} "$<TARGET_PROPERTY:juce::${module},INTERFACE_${prop}>")
    endforeach()
  endforeach()
  # JUCE's own sources are not ours to warn about.
  target_compile_options(${library} PRIVATE -w)
endfunction()

# The core module: linking JUCE's module target compiles its sources here. The saved state
# builds on this alone.
add_library(holmdarven_juce_core STATIC)
add_library(holmdarven::juce_core ALIAS holmdarven_juce_core)
target_link_libraries(holmdarven_juce_core
  PRIVATE juce::juce_core
  PUBLIC holmdarven::juce_config ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
holmdarven_juce_modules(holmdarven_juce_core juce_core)

# holmdarven_juce_module_sources(<library> <module>...): only these modules' own sources, since
# a module target would bring the sources of the modules under it again.
function(holmdarven_juce_module_sources library)
  foreach(module IN LISTS ARGN)
    get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
    target_sources(${library} PRIVATE ${module_sources})
  endforeach()
  holmdarven_juce_modules(${library} ${ARGN})
endfunction()

# The audio basics, all that the DSP layer may use.
add_library(holmdarven_juce_audio_basics STATIC)
add_library(holmdarven::juce_audio_basics ALIAS holmdarven_juce_audio_basics)
holmdarven_juce_module_sources(holmdarven_juce_audio_basics juce_audio_basics)
target_link_libraries(holmdarven_juce_audio_basics PUBLIC holmdarven::juce_core)

# The rest of the framework that the plug-in, its wrappers and the tools use.
add_library(holmdarven_juce STATIC)
add_library(holmdarven::juce ALIAS holmdarven_juce)
holmdarven_juce_module_sources(holmdarven_juce juce_events juce_data_structures juce_graphics juce_gui_basics
  juce_gui_extra juce_audio_formats juce_audio_processors)

target_link_libraries(holmdarven_juce PUBLIC holmdarven::juce_audio_basics PNG::PNG JPEG::JPEG)

if(WIN32)
  # The system libraries JUCE's Windows modules name (their mingwLibs), all shipped with Windows.
  target_link_libraries(holmdarven_juce_core PUBLIC
    uuid wsock32 wininet version ole32 ws2_32 oleaut32 imm32 comdlg32 shlwapi rpcrt4 winmm)
  target_link_libraries(holmdarven_juce PUBLIC dxgi)
  # Nothing of the system's media codecs is used.
  target_compile_definitions(holmdarven_juce_config INTERFACE
    JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0 JUCE_USE_MP3AUDIOFORMAT=0 JUCE_USE_WINDOWS_MEDIA_FORMAT=0)
  return()
endif()

# The libraries JUCE's Linux modules need at link time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HOLMDARVEN_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HOLMDARVEN_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(holmdarven_juce PUBLIC PkgConfig::HOLMDARVEN_FREETYPE PkgConfig::HOLMDARVEN_FONTCONFIG)
