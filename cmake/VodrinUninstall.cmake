# SPDX-License-Identifier: ISC
# Removes what the installs put in place, under DESTDIR when it is set.
# Installed as <prefix>/lib/vodrin/uninstall.cmake beside install-manifest.txt:
#   cmake -P <prefix>/lib/vodrin/uninstall.cmake
# From a build tree, with that build's manifests (install_manifest*.txt):
#   cmake -DVODRIN_BUILD_DIR=<build> -P VodrinUninstall.cmake
# Removes the listed files, then the folders that are ours alone once empty
# (plug-in bundles, lib/vodrin); the folders hosts scan and the prefix's
# bin/ and lib/ stay. Then the build's manifests.
if(DEFINED VODRIN_BUILD_DIR)
  file(GLOB manifests "${VODRIN_BUILD_DIR}/install_manifest*.txt")
  if(manifests STREQUAL "")
    message(FATAL_ERROR "Nothing to uninstall: no install manifest in '${VODRIN_BUILD_DIR}' (install first)")
  endif()
else()
  set(manifests "${CMAKE_CURRENT_LIST_DIR}/install-manifest.txt")
  if(NOT EXISTS "${manifests}")
    message(FATAL_ERROR "Nothing to uninstall: no install-manifest.txt beside ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endif()
set(installed "")
foreach(manifest IN LISTS manifests)
  file(STRINGS "${manifest}" listed_files)
  list(APPEND installed ${listed_files})
endforeach()
list(REMOVE_DUPLICATES installed)
set(own_folders "")
# The manifests list the installed paths without DESTDIR; an uninstall from a
# staging folder names the same DESTDIR.
foreach(listed IN LISTS installed)
  if(NOT IS_ABSOLUTE "${listed}")
    message(FATAL_ERROR "Not an installed path in the manifest: '${listed}'")
  endif()
  set(file "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  # Every bundle folder above the file (never a dot folder such as ~/.lv2),
  # and the tools' own lib/vodrin.
  get_filename_component(dir "${file}" DIRECTORY)
  get_filename_component(parent_name "${dir}" NAME)
  if(parent_name STREQUAL "vodrin")
    list(APPEND own_folders "${dir}")
  endif()
  while(NOT dir STREQUAL "/" AND NOT dir STREQUAL "")
    get_filename_component(name "${dir}" NAME)
    if(name MATCHES "^[^.].*\\.(lv2|vst3|clap)$")
      list(APPEND own_folders "${dir}")
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
# Deeper folders first, so a bundle's inner folders go before the bundle.
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(folder IN LISTS own_folders)
  # Only a folder that holds no file any more (its empty inner folders go with it).
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${folder}/*")
  if(left STREQUAL "" AND IS_DIRECTORY "${folder}")
    message(STATUS "Removing ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
if(DEFINED VODRIN_BUILD_DIR)
  file(REMOVE ${manifests})
endif()
