# SPDX-License-Identifier: ISC
# Where `cmake --install` puts things: per user unless configured system-wide.
#
# Per user (the default): plug-ins into the folders hosts scan for this user
# (~/.vst, ~/.lv2, ~/.vst3), the tools under ~/.local (bin/, lib/vodrin/), so
# an ordinary user needs no rights beyond the home folder. A prefix outside
# the home folder, at configure or at install time, is refused: it would put
# the tool there and the plug-ins in the home folder.
# System-wide (-DVODRIN_INSTALL_SYSTEM=ON, installed as root): everything
# under CMAKE_INSTALL_PREFIX (default /usr/local): <prefix>/lib/vst,
# <prefix>/lib/lv2, <prefix>/lib/vst3, <prefix>/bin, also when
# `cmake --install --prefix` names another prefix.
# Each plug-in folder can also be set on its own (VODRIN_<FORMAT>_INSTALL_DIR;
# a relative value is under the prefix). DESTDIR is honoured for packaging.
# Installed binaries are stripped, and <prefix>/lib/vodrin/ gets the list of
# what was installed with the script that removes it (packagers turn both off:
# their tools strip and uninstall).
# Included before GNUInstallDirs, which derives its folders from the prefix.

option(VODRIN_INSTALL_SYSTEM "Install for all users under CMAKE_INSTALL_PREFIX instead of this user's folders" OFF)
option(VODRIN_INSTALL_STRIP "Strip the installed binaries" ON)
option(VODRIN_INSTALL_UNINSTALLER "Install lib/vodrin/uninstall.cmake and the list of installed files it removes" ON)

if(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(VODRIN_USER_HOME "$ENV{HOME}")
else()
  set(VODRIN_USER_HOME "")
endif()

if(NOT VODRIN_INSTALL_SYSTEM AND VODRIN_USER_HOME STREQUAL "")
  message(WARNING "HOME is not set: installing system-wide under ${CMAKE_INSTALL_PREFIX}")
  set(VODRIN_INSTALL_SYSTEM ON CACHE BOOL "" FORCE)
endif()
# The per-user prefix replaces only a prefix nobody chose: CMake's default, or
# the default this file set for the other choice of VODRIN_INSTALL_SYSTEM.
if(VODRIN_INSTALL_SYSTEM)
  set(vodrin_default_prefix "/usr/local")
else()
  set(vodrin_default_prefix "${VODRIN_USER_HOME}/.local")
endif()
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT
   OR (DEFINED VODRIN_DEFAULT_PREFIX AND CMAKE_INSTALL_PREFIX STREQUAL VODRIN_DEFAULT_PREFIX))
  set(CMAKE_INSTALL_PREFIX "${vodrin_default_prefix}" CACHE PATH "Install prefix" FORCE)
endif()
set(VODRIN_DEFAULT_PREFIX "${vodrin_default_prefix}" CACHE INTERNAL "")
if(NOT VODRIN_INSTALL_SYSTEM)
  file(RELATIVE_PATH vodrin_prefix_in_home "${VODRIN_USER_HOME}" "${CMAKE_INSTALL_PREFIX}")
  if(vodrin_prefix_in_home MATCHES "^\\.\\.(/|$)" OR IS_ABSOLUTE "${vodrin_prefix_in_home}")
    message(FATAL_ERROR "CMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX} is outside the home folder, "
      "but this build installs the plug-ins per user (~/.vst, ~/.lv2, ~/.vst3): configure with "
      "-DVODRIN_INSTALL_SYSTEM=ON to install everything under ${CMAKE_INSTALL_PREFIX}, or leave "
      "the prefix at its per-user default.")
  endif()
endif()

# vodrin_plugin_install_dir(<variable> <FORMAT> <user-folder> <system-folder>)
# Sets <variable> to the folder a format's plug-ins are installed into, and
# offers it as the cache variable VODRIN_<FORMAT>_INSTALL_DIR:
#   vodrin_plugin_install_dir(dir VST .vst lib/vst)
function(vodrin_plugin_install_dir variable format user_folder system_folder)
  if(VODRIN_INSTALL_SYSTEM)
    set(default_dir "${system_folder}")
  else()
    set(default_dir "${VODRIN_USER_HOME}/${user_folder}")
  endif()
  # A folder left at an earlier default follows a change of VODRIN_INSTALL_SYSTEM.
  if(DEFINED VODRIN_${format}_INSTALL_DIR_DEFAULT
     AND "${VODRIN_${format}_INSTALL_DIR}" STREQUAL "${VODRIN_${format}_INSTALL_DIR_DEFAULT}")
    set_property(CACHE VODRIN_${format}_INSTALL_DIR PROPERTY VALUE "${default_dir}")
  endif()
  set(VODRIN_${format}_INSTALL_DIR "${default_dir}" CACHE PATH
    "Folder the ${format} plug-ins are installed into (relative paths are under CMAKE_INSTALL_PREFIX)")
  set(VODRIN_${format}_INSTALL_DIR_DEFAULT "${default_dir}" CACHE INTERNAL "")
  set(${variable} "${VODRIN_${format}_INSTALL_DIR}" PARENT_SCOPE)
endfunction()

# A per-user build installed by someone else (sudo resets HOME) would write
# into the configuring user's home folder as that someone: refuse with the way
# out. Packaging into DESTDIR is not affected.
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.21)
  set(vodrin_every_component ALL_COMPONENTS)
else()
  set(vodrin_every_component "")
endif()
if(NOT VODRIN_INSTALL_SYSTEM)
  install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND NOT \"\$ENV{HOME}\" STREQUAL \"${VODRIN_USER_HOME}\")
      message(FATAL_ERROR \"This build installs for the user whose home is ${VODRIN_USER_HOME}; \"
        \"run the install as that user, or configure with -DVODRIN_INSTALL_SYSTEM=ON to install for all users.\")
    endif()
    # --prefix would move the tool and leave the plug-ins in the home folder.
    string(REGEX REPLACE \"(.)/+$\" \"\\\\1\" vodrin_asked \"\${CMAKE_INSTALL_PREFIX}\")
    if(NOT vodrin_asked STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
      message(FATAL_ERROR \"This build installs per user under ${CMAKE_INSTALL_PREFIX} and \"
        \"${VODRIN_USER_HOME}/.vst, .lv2, .vst3; to install everything under \${CMAKE_INSTALL_PREFIX}, \"
        \"configure with -DVODRIN_INSTALL_SYSTEM=ON -DCMAKE_INSTALL_PREFIX=\${CMAKE_INSTALL_PREFIX}.\")
    endif()" ${vodrin_every_component})
endif()
# As `cmake --install --strip`, for every install from this build.
if(VODRIN_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP 1)" ${vodrin_every_component})
endif()

# vodrin_install_uninstaller(): the last install rule of the tree. Puts the
# uninstall script into <prefix>/lib/vodrin/ with install-manifest.txt, every
# file the installs so far put in place (a later install adds to it), so that
# `cmake -P <prefix>/lib/vodrin/uninstall.cmake` needs no build tree.
set(VODRIN_UNINSTALL_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VodrinUninstall.cmake")
function(vodrin_install_uninstaller)
  if(NOT VODRIN_INSTALL_UNINSTALLER)
    return()
  endif()
  install(CODE "
    set(vodrin_own \"\${CMAKE_INSTALL_PREFIX}/lib/vodrin\")
    file(INSTALL DESTINATION \"\${vodrin_own}\" TYPE FILE
         FILES \"${VODRIN_UNINSTALL_SCRIPT}\" RENAME uninstall.cmake)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${vodrin_own}/install-manifest.txt\")
    set(vodrin_listed \"\${CMAKE_INSTALL_MANIFEST_FILES}\")
    if(EXISTS \"\$ENV{DESTDIR}\${vodrin_own}/install-manifest.txt\")
      file(STRINGS \"\$ENV{DESTDIR}\${vodrin_own}/install-manifest.txt\" vodrin_before)
      list(APPEND vodrin_listed \${vodrin_before})
    endif()
    list(REMOVE_DUPLICATES vodrin_listed)
    list(SORT vodrin_listed)
    string(REPLACE \";\" \"\\n\" vodrin_lines \"\${vodrin_listed}\")
    file(WRITE \"\$ENV{DESTDIR}\${vodrin_own}/install-manifest.txt\" \"\${vodrin_lines}\\n\")
    message(STATUS \"Uninstall with: cmake -P \${vodrin_own}/uninstall.cmake\")" ${vodrin_every_component})
endfunction()

# `cmake --build build --target uninstall` removes exactly the files the
# installs from this build listed in their manifests (and bundle folders left empty).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DVODRIN_BUILD_DIR=${CMAKE_BINARY_DIR} -P ${VODRIN_UNINSTALL_SCRIPT}
  COMMENT "Removing the files installed from this build")
