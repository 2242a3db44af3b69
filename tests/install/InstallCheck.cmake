# SPDX-License-Identifier: ISC
# Stages the plug-in component, then everything, from BUILD_DIR under DESTDIR
# and checks each file lands where this build's per-user (or system) folders
# say and nothing else does; then the uninstall script must remove exactly
# those files. The build's own manifests are kept aside and put back.
function(files_under dir out)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${dir}/*")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(expect_files what expected)
  files_under("${WORK_DIR}" found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " found_lines "${found}")
    string(REPLACE ";" "\n  " expected_lines "${expected}")
    message(FATAL_ERROR "${what}: staged files\n  ${found_lines}\nexpected\n  ${expected_lines}")
  endif()
endfunction()

function(run_install)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${WORK_DIR}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install ${ARGN} failed:\n${output}${errors}")
  endif()
endfunction()

if(NOT IS_ABSOLUTE "${VST_DIR}")
  set(VST_DIR "${PREFIX}/${VST_DIR}")
endif()
set(plugin "${WORK_DIR}${VST_DIR}/vodrin-filter.so")
# The CLAP module, where the build makes one: one file.
if(DEFINED CLAP_DIR AND NOT CLAP_DIR STREQUAL "")
  if(NOT IS_ABSOLUTE "${CLAP_DIR}")
    set(CLAP_DIR "${PREFIX}/${CLAP_DIR}")
  endif()
  list(APPEND plugin "${WORK_DIR}${CLAP_DIR}/vodrin-filter.clap")
endif()
# The VST3 bundle, where the build makes one: the module in its platform folder.
if(DEFINED VST3_DIR AND NOT VST3_DIR STREQUAL "")
  if(NOT IS_ABSOLUTE "${VST3_DIR}")
    set(VST3_DIR "${PREFIX}/${VST3_DIR}")
  endif()
  list(APPEND plugin "${WORK_DIR}${VST3_DIR}/vodrin-filter.vst3/Contents/x86_64-linux/vodrin-filter.so")
endif()
# The LV2 bundle, where the build makes one: binaries and data in one folder.
if(DEFINED LV2_DIR AND NOT LV2_DIR STREQUAL "")
  if(NOT IS_ABSOLUTE "${LV2_DIR}")
    set(LV2_DIR "${PREFIX}/${LV2_DIR}")
  endif()
  foreach(file vodrin-filter.so vodrin-filter-ui.so manifest.ttl vodrin-filter.ttl presets.ttl)
    list(APPEND plugin "${WORK_DIR}${LV2_DIR}/vodrin-filter.lv2/${file}")
  endforeach()
endif()
set(tool "${WORK_DIR}${PREFIX}/${BIN_DIR}/vodrin-render")
set(probe "${WORK_DIR}${PREFIX}/lib/vodrin/vodrin-alloc-probe.so")

set(kept "${WORK_DIR}-manifests")
file(REMOVE_RECURSE "${WORK_DIR}" "${kept}")
file(MAKE_DIRECTORY "${kept}")
file(GLOB own_manifests "${BUILD_DIR}/install_manifest*.txt")
if(own_manifests)
  file(COPY ${own_manifests} DESTINATION "${kept}")
  file(REMOVE ${own_manifests})
endif()

set(failure "")
run_install(--component plugin)
expect_files("the plugin component" "${plugin}")
run_install()
expect_files("a full install" "${plugin};${tool};${probe}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${WORK_DIR}"
          ${CMAKE_COMMAND} "-DVODRIN_BUILD_DIR=${BUILD_DIR}" -P "${UNINSTALL_SCRIPT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  set(failure "the uninstall script failed:\n${output}${errors}")
endif()
files_under("${WORK_DIR}" left)
if(failure STREQUAL "" AND NOT left STREQUAL "")
  set(failure "the uninstall left: ${left}")
endif()
file(GLOB manifests_left "${BUILD_DIR}/install_manifest*.txt")
if(failure STREQUAL "" AND NOT manifests_left STREQUAL "")
  set(failure "the uninstall kept its manifests: ${manifests_left}")
endif()

# The build's own manifests come back whatever happened.
file(GLOB staged_manifests "${BUILD_DIR}/install_manifest*.txt")
if(staged_manifests)
  file(REMOVE ${staged_manifests})
endif()
file(GLOB saved "${kept}/*")
if(saved)
  file(COPY ${saved} DESTINATION "${BUILD_DIR}")
endif()
file(REMOVE_RECURSE "${kept}")
if(NOT failure STREQUAL "")
  message(FATAL_ERROR "${failure}")
endif()
