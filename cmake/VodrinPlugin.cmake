# SPDX-License-Identifier: ISC
# Plug-ins, the formats they are built as, and where they are installed.
#
# A plug-in is declared once, where its effect lives:
#
#   vodrin_add_plugin(<name> EFFECT <effect-library> [EDITOR <editor-library>]
#                     FORMATS <format>...)
#
# <effect-library> is a static library that defines createQNEffect and
# getQNPluginIdentity (see framework/plugin/QNPluginIdentity.h): the sound,
# with no editor and no GUI kit. <editor-library>, for an effect that has a
# window, is its editor part: a static library that defines createQNEditor
# and carries the module's editor link (framework/plugin/QNEditorFactory.h).
# Each format is provided by its folder, which defines one function of the
# same shape:
#
#   format  folder  function
#   vst2    vst/    vodrin_add_vst2_plugin(<name> EFFECT <lib> [EDITOR <lib>])
#   lv2     lv2/    vodrin_add_lv2_plugin(<name> EFFECT <lib> [EDITOR <lib>])
#   vst3    vst3/   vodrin_add_vst3_plugin(<name> EFFECT <lib> [EDITOR <lib>])
#   clap    clap/   vodrin_add_clap_plugin(<name> EFFECT <lib> [EDITOR <lib>])
#
# The contract for a format function:
# - it makes the loadable plug-in from the effect library, the plug-in core
#   (qn_plugin) and its own adapter, and names its targets itself (vst2:
#   <name>, built as vst/<name>.so; other formats: <name>-<format>);
# - the sound and the window are separate binaries where the format allows
#   (LV2: the DSP binary links no editor, GUI kit, X11 or cairo, and the UI
#   binary exists only with an editor); where the format has one binary, the
#   instance that only processes makes no editor and the one that only
#   controls holds no processing buffers (VST3);
# - it installs with COMPONENT plugin into the folder vodrin_plugin_install_dir
#   gives for its format, so one install step puts every format where hosts
#   look (per user unless the build is configured system-wide);
# - a dependency it cannot find is a message(FATAL_ERROR ...), never a target
#   silently left out.
# The top level adds the format folders before the effects, so the functions
# exist when vodrin_add_plugin calls them. A format named here whose folder
# or function is missing stops the configure step.

# Folder of each format, for the message when one is missing.
set(VODRIN_FORMAT_FOLDER_vst2 vst)
set(VODRIN_FORMAT_FOLDER_lv2 lv2)
set(VODRIN_FORMAT_FOLDER_vst3 vst3)
set(VODRIN_FORMAT_FOLDER_clap clap)

function(vodrin_add_plugin name)
  cmake_parse_arguments(P "" "EFFECT;EDITOR" "FORMATS" ${ARGN})
  if(NOT P_EFFECT OR NOT P_FORMATS)
    message(FATAL_ERROR "vodrin_add_plugin(${name}): needs EFFECT <library> and FORMATS <format>...")
  endif()
  foreach(library ${P_EFFECT} ${P_EDITOR})
    if(NOT TARGET ${library})
      message(FATAL_ERROR "vodrin_add_plugin(${name}): the library ${library} is no target")
    endif()
  endforeach()
  foreach(format IN LISTS P_FORMATS)
    set(folder "${VODRIN_FORMAT_FOLDER_${format}}")
    if(folder STREQUAL "")
      message(FATAL_ERROR "vodrin_add_plugin(${name}): unknown format '${format}' (known: vst2 lv2 vst3 clap)")
    endif()
    if(NOT COMMAND vodrin_add_${format}_plugin)
      message(FATAL_ERROR "vodrin_add_plugin(${name}): format '${format}' is requested, but "
        "vodrin_add_${format}_plugin is not defined: ${folder}/CMakeLists.txt is missing or "
        "could not provide it (see the messages above)")
    endif()
    if(format STREQUAL "vst2")
      vodrin_add_vst2_plugin(${name} EFFECT ${P_EFFECT} EDITOR ${P_EDITOR})
    elseif(format STREQUAL "lv2")
      vodrin_add_lv2_plugin(${name} EFFECT ${P_EFFECT} EDITOR ${P_EDITOR})
    elseif(format STREQUAL "vst3")
      vodrin_add_vst3_plugin(${name} EFFECT ${P_EFFECT} EDITOR ${P_EDITOR})
    elseif(format STREQUAL "clap")
      vodrin_add_clap_plugin(${name} EFFECT ${P_EFFECT} EDITOR ${P_EDITOR})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VODRIN_PLUGINS "${name}:${P_FORMATS}")
endfunction()

# Code linked into plug-in modules gets its own copy of every static per load:
# GCC's unique symbols would tie loads together and keep a module from
# unloading.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-gnu-unique VODRIN_HAVE_NO_GNU_UNIQUE)
set(VODRIN_MODULE_COMPILE_OPTIONS "")
if(VODRIN_HAVE_NO_GNU_UNIQUE)
  set(VODRIN_MODULE_COMPILE_OPTIONS -fno-gnu-unique)
endif()
