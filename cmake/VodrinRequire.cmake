# SPDX-License-Identifier: ISC
# vodrin_require_targets(<where> <target>...): stops the configure step,
# naming <where> and the target, when one of the targets does not exist. A
# part of the build that another needs is never silently left out.
function(vodrin_require_targets where)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      message(FATAL_ERROR "${where}: ${target} is missing (the folders that define it come first)")
    endif()
  endforeach()
endfunction()
