# SPDX-License-Identifier: ISC
# Configures the declaration tree in SOURCE_DIR with FORMATS and WITH_VST2 and
# checks that it passes or fails (EXPECT) with EXPECTED_MESSAGE in its output.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}"
          "-DVODRIN_CMAKE_DIR=${VODRIN_CMAKE_DIR}" "-DFORMATS=${FORMATS}" "-DWITH_VST2=${WITH_VST2}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
set(all "${output}${errors}")
# CMake wraps long messages; compare with the line breaks taken out.
string(REGEX REPLACE "\n *" " " joined "${all}")
if(EXPECT STREQUAL "fail" AND result EQUAL 0)
  message(FATAL_ERROR "configuring with FORMATS '${FORMATS}' succeeded, expected a failure:\n${all}")
endif()
if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "configuring with FORMATS '${FORMATS}' failed:\n${all}")
endif()
string(FIND "${joined}" "${EXPECTED_MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the output does not say '${EXPECTED_MESSAGE}':\n${all}")
endif()
