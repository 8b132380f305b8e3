# Recast and Detour as Debian's librecast-dev ships them: headers under
# recastnavigation/ and four libraries, with no pkg-config or CMake package file.
# Defines Recast::Recast, Recast::Detour, Recast::DetourCrowd and Recast::DetourTileCache.
find_path(Recast_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
set(_recast_parts Recast Detour DetourCrowd DetourTileCache)
foreach(part IN LISTS _recast_parts)
  find_library(Recast_${part}_LIBRARY ${part})
  list(APPEND _recast_libs Recast_${part}_LIBRARY)
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR ${_recast_libs})

if(Recast_FOUND)
  foreach(part IN LISTS _recast_parts)
    if(NOT TARGET Recast::${part})
      add_library(Recast::${part} UNKNOWN IMPORTED)
      set_target_properties(Recast::${part} PROPERTIES
        IMPORTED_LOCATION "${Recast_${part}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
    endif()
  endforeach()
endif()
mark_as_advanced(Recast_INCLUDE_DIR ${_recast_libs})
