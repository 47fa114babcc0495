# JUCE for the 32-bit Windows build (MinGW-w64): a copy of the system's modules in the build
# folder with cmake/patches/juce-7.0.5-mingw-w64-i686.patch applied, added through JUCE's own
# module support. The system's modules stay untouched. Sets JUCE_MODULES_DIR to the copy and
# defines the juce::<module> targets that cmake/HolmdarvenJuce.cmake builds on.

set(HOLMDARVEN_SYSTEM_JUCE_MODULES /usr/share/juce/modules CACHE PATH "The system's JUCE modules, copied for the Windows build")
file(GLOB _juce_cmake_dirs LIST_DIRECTORIES true /usr/lib/*/cmake/JUCE-7.0.5 /usr/lib/cmake/JUCE-7.0.5)
list(GET _juce_cmake_dirs 0 _juce_cmake_dir)
set(HOLMDARVEN_SYSTEM_JUCE_CMAKE "${_juce_cmake_dir}" CACHE PATH "The system's JUCE CMake support files")
if(NOT EXISTS "${HOLMDARVEN_SYSTEM_JUCE_CMAKE}/JUCEModuleSupport.cmake")
  message(FATAL_ERROR "JUCE's CMake support (juce-modules-source) not found: set HOLMDARVEN_SYSTEM_JUCE_CMAKE")
endif()

set(_juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_formats juce_audio_processors)
set(_juce_patch "${PROJECT_SOURCE_DIR}/cmake/patches/juce-7.0.5-mingw-w64-i686.patch")
set(_juce_copy "${CMAKE_BINARY_DIR}/juce-modules")

# The copy is made again whenever the patch changes.
file(SHA256 "${_juce_patch}" _patch_hash)
set(_stamp "${_juce_copy}/.holmdarven-patch")
set(_stamp_hash "")
if(EXISTS "${_stamp}")
  file(READ "${_stamp}" _stamp_hash)
endif()
if(NOT _stamp_hash STREQUAL _patch_hash)
  message(STATUS "Copying JUCE's modules and applying ${_juce_patch}")
  file(REMOVE_RECURSE "${_juce_copy}")
  foreach(module IN LISTS _juce_modules)
    file(COPY "${HOLMDARVEN_SYSTEM_JUCE_MODULES}/${module}" DESTINATION "${_juce_copy}")
  endforeach()
  find_program(HOLMDARVEN_PATCH patch REQUIRED)
  execute_process(COMMAND "${HOLMDARVEN_PATCH}" -p1 --binary --forward --quiet -i "${_juce_patch}"
    WORKING_DIRECTORY "${_juce_copy}" RESULT_VARIABLE _patch_result)
  if(NOT _patch_result EQUAL 0)
    message(FATAL_ERROR "${_juce_patch} does not apply to ${HOLMDARVEN_SYSTEM_JUCE_MODULES}")
  endif()
  file(WRITE "${_stamp}" "${_patch_hash}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_juce_patch}")

include("${HOLMDARVEN_SYSTEM_JUCE_CMAKE}/JUCEModuleSupport.cmake")
set(JUCE_MODULES_DIR "${_juce_copy}")
foreach(module IN LISTS _juce_modules)
  juce_add_module("${_juce_copy}/${module}" ALIAS_NAMESPACE juce)
endforeach()
