# JUCE for the 32-bit Windows build (MinGW-w64): a copy of the system's modules in the build
# folder with cmake/patches/juce-<version>-mingw-w64-i686.patch applied, added through JUCE's own
# module support. The system's modules stay untouched. Sets JUCE_MODULES_DIR to the copy and
# defines the juce::<module> targets that cmake/HolmdarvenJuce.cmake builds on.

set(_juce_remedy "Install Debian's juce-modules-source ${HOLMDARVEN_JUCE_VERSION} (bash scripts/setup.sh).")

# The pinned JUCE's modules, and its CMake support (the cross build looks for packages only
# under the target's root, so the folder is found here).
set(HOLMDARVEN_SYSTEM_JUCE_MODULES /usr/share/juce/modules CACHE PATH "The system's JUCE modules, copied for the Windows build")
file(STRINGS "${HOLMDARVEN_SYSTEM_JUCE_MODULES}/juce_core/juce_core.h" _modules_version REGEX "^ *version: ")
string(REGEX REPLACE "^ *version: *" "" _modules_version "${_modules_version}")
holmdarven_require_version("JUCE" "${HOLMDARVEN_JUCE_VERSION}" "${_modules_version}"
  "${_juce_remedy} The modules are looked for in ${HOLMDARVEN_SYSTEM_JUCE_MODULES} (HOLMDARVEN_SYSTEM_JUCE_MODULES).")

file(GLOB _juce_cmake_dirs LIST_DIRECTORIES true /usr/lib/*/cmake/JUCE-* /usr/lib/cmake/JUCE-*)
set(_juce_cmake_dir "")
foreach(_dir IN LISTS _juce_cmake_dirs)
  get_filename_component(_name "${_dir}" NAME)
  if(_name STREQUAL "JUCE-${HOLMDARVEN_JUCE_VERSION}")
    set(_juce_cmake_dir "${_dir}")
  endif()
endforeach()
set(HOLMDARVEN_SYSTEM_JUCE_CMAKE "${_juce_cmake_dir}" CACHE PATH "The system's JUCE CMake support files")
if(NOT EXISTS "${HOLMDARVEN_SYSTEM_JUCE_CMAKE}/JUCEModuleSupport.cmake")
  string(REPLACE ";" ", " _found "${_juce_cmake_dirs}")
  holmdarven_require_version("JUCE's CMake support" "${HOLMDARVEN_JUCE_VERSION}" "${_found}"
    "${_juce_remedy} Or set HOLMDARVEN_SYSTEM_JUCE_CMAKE to the folder of that JUCE's JUCEModuleSupport.cmake.")
endif()

set(_juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_formats juce_audio_processors)
set(_juce_patch "${PROJECT_SOURCE_DIR}/cmake/patches/juce-${HOLMDARVEN_JUCE_VERSION}-mingw-w64-i686.patch")
set(_juce_copy "${CMAKE_BINARY_DIR}/juce-modules")
if(NOT EXISTS "${_juce_patch}")
  message(FATAL_ERROR "No patch for JUCE ${HOLMDARVEN_JUCE_VERSION}: ${_juce_patch}")
endif()

# The copy is made again whenever the patch or the JUCE it comes from changes.
file(SHA256 "${_juce_patch}" _patch_hash)
set(_copy_id "JUCE ${HOLMDARVEN_JUCE_VERSION} from ${HOLMDARVEN_SYSTEM_JUCE_MODULES}, patch ${_patch_hash}")
set(_stamp "${_juce_copy}/.holmdarven-patch")
set(_stamp_id "")
if(EXISTS "${_stamp}")
  file(READ "${_stamp}" _stamp_id)
endif()
if(NOT _stamp_id STREQUAL _copy_id)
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
  file(WRITE "${_stamp}" "${_copy_id}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_juce_patch}")

include("${HOLMDARVEN_SYSTEM_JUCE_CMAKE}/JUCEModuleSupport.cmake")
set(JUCE_MODULES_DIR "${_juce_copy}")
foreach(module IN LISTS _juce_modules)
  juce_add_module("${_juce_copy}/${module}" ALIAS_NAMESPACE juce)
endforeach()
