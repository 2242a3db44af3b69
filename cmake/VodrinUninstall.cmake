# SPDX-License-Identifier: ISC
# Removes the files the installs from one build tree listed in their manifests
# (install_manifest.txt, and install_manifest_<component>.txt for component
# installs) under DESTDIR when it is set, then plug-in bundle folders (*.lv2,
# *.vst3) left empty, then the manifests. Nothing else: the folders hosts scan
# stay. Run as: cmake -DVODRIN_BUILD_DIR=<build> -P VodrinUninstall.cmake
file(GLOB manifests "${VODRIN_BUILD_DIR}/install_manifest*.txt")
if(manifests STREQUAL "")
  message(FATAL_ERROR "Nothing to uninstall: no install manifest in '${VODRIN_BUILD_DIR}' (install first)")
endif()
set(installed "")
foreach(manifest IN LISTS manifests)
  file(STRINGS "${manifest}" listed_files)
  list(APPEND installed ${listed_files})
endforeach()
list(REMOVE_DUPLICATES installed)
set(bundles "")
# The manifest lists the installed paths without DESTDIR; an uninstall from a
# staging folder names the same DESTDIR.
foreach(listed IN LISTS installed)
  set(file "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  # Every bundle folder above the file, innermost first.
  get_filename_component(dir "${file}" DIRECTORY)
  while(NOT dir STREQUAL "/" AND NOT dir STREQUAL "")
    if(dir MATCHES "\\.(lv2|vst3)$")
      list(APPEND bundles "${dir}")
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
# Deeper folders first, so a bundle's inner folders go before the bundle.
list(REMOVE_DUPLICATES bundles)
list(SORT bundles ORDER DESCENDING)
foreach(bundle IN LISTS bundles)
  # Remove the folders inside the bundle that hold nothing, then the bundle.
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${bundle}/*")
  if(left STREQUAL "" AND IS_DIRECTORY "${bundle}")
    message(STATUS "Removing ${bundle}")
    file(REMOVE_RECURSE "${bundle}")
  endif()
endforeach()
file(REMOVE ${manifests})
