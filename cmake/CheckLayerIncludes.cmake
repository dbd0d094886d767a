# Fails when a source or header under DIR includes a file under one of the FORBIDDEN folders.
# Run as a build step of each game layer library, so an include against the direction of the
# layers stops the build with the file and line that broke the rule.
#
#   cmake -DROOT=<source root> -DDIR=<folder, relative to ROOT> -DFORBIDDEN=<folder;folder>
#         [-DSTAMP=<file written on success>] -P CheckLayerIncludes.cmake
#
# An include is resolved as the compiler would: first beside the including file, then from ROOT.

foreach(var ROOT DIR FORBIDDEN)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayerIncludes: ${var} is not set")
  endif()
endforeach()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB_RECURSE files "${ROOT}/${DIR}/*.h" "${ROOT}/${DIR}/*.cpp")
set(violations "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(file_dir "${file}" DIRECTORY)
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    if(EXISTS "${file_dir}/${included}")
      get_filename_component(resolved "${file_dir}/${included}" ABSOLUTE)
    else()
      get_filename_component(resolved "${ROOT}/${included}" ABSOLUTE)
    endif()
    foreach(folder IN LISTS FORBIDDEN)
      get_filename_component(forbidden_dir "${ROOT}/${folder}" ABSOLUTE)
      string(FIND "${resolved}" "${forbidden_dir}/" at)
      if(at EQUAL 0)
        file(READ "${file}" content)
        string(FIND "${content}" "${line}" offset)
        string(SUBSTRING "${content}" 0 ${offset} before)
        string(REGEX REPLACE "[^\n]" "" newlines "${before}")
        string(LENGTH "${newlines}" line_number)
        math(EXPR line_number "${line_number} + 1")
        string(APPEND violations "\n  ${shown}:${line_number}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  string(REPLACE ";" ", " forbidden_text "${FORBIDDEN}")
  message(FATAL_ERROR "${DIR} may not include from ${forbidden_text} (the layers point one way; "
                      "reach a higher layer through an interface of this one):${violations}")
endif()
if(DEFINED STAMP)
  file(WRITE "${STAMP}" "")
endif()
