# The pinned versions of cmake/versions.env, as CMake variables of the same names, and the
# checks of what the machine has against them.

# holmdarven_read_versions(<file> <prefix>): each NAME=VALUE line of the file as <prefix>NAME.
macro(holmdarven_read_versions file prefix)
  file(STRINGS "${file}" _version_lines REGEX "^[A-Z_]+=")
  foreach(_line IN LISTS _version_lines)
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${_line}")
    set(${prefix}${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
endmacro()

holmdarven_read_versions("${CMAKE_CURRENT_LIST_DIR}/versions.env" "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/versions.env")

# holmdarven_require_version(<what> <pinned> <found> <how to get it>): stops the configuration
# when the machine has another version than the pinned one, or none (<found> empty).
function(holmdarven_require_version what pinned found remedy)
  if(found STREQUAL pinned)
    return()
  endif()
  if(found STREQUAL "")
    set(found "none")
  endif()
  message(FATAL_ERROR "HOLMDARVEN is built on ${what} ${pinned} (cmake/versions.env); this machine has ${found}. ${remedy}")
endfunction()

# holmdarven_require_mingw_deps(<prefix>): the image libraries in <prefix> are the ones that
# scripts/mingw-deps.sh built from the pinned sources (its stamp names them).
function(holmdarven_require_mingw_deps prefix)
  set(stamp "${prefix}/holmdarven-deps.stamp")
  if(EXISTS "${stamp}")
    set(built_HOLMDARVEN_LIBPNG_SOURCE_VERSION "a version that ${stamp} does not name")
    set(built_HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION "${built_HOLMDARVEN_LIBPNG_SOURCE_VERSION}")
    holmdarven_read_versions("${stamp}" built_)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${stamp}")
  endif()
  set(remedy "Run bash scripts/mingw-deps.sh, which builds it into ${prefix} (HOLMDARVEN_MINGW_PREFIX).")
  holmdarven_require_version("the Debian source libpng1.6" "${HOLMDARVEN_LIBPNG_SOURCE_VERSION}"
    "${built_HOLMDARVEN_LIBPNG_SOURCE_VERSION}" "${remedy}")
  holmdarven_require_version("the Debian source libjpeg-turbo" "${HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION}"
    "${built_HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION}" "${remedy}")
endfunction()
