# Run at build time (cmake -P): fails when a source file of one folder of src/ includes a header from
# a folder that is not below it. DIR is the folder, NAME its name under src/, MAY_INCLUDE the folders
# it may include from, separated by commas ("platform" stands for every platform/ folder), STAMP the
# file written when all is well.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${MAY_INCLUDE}")
list(APPEND allowed "${NAME}")
file(GLOB_RECURSE files "${DIR}/*.h" "${DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" top "${line}")
    if(NOT top IN_LIST allowed)
      file(RELATIVE_PATH rel "${DIR}/.." "${f}")
      string(STRIP "${line}" line)
      string(APPEND bad "\n  ${rel}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "${NAME}/ may include only from ${MAY_INCLUDE} (folders below it):${bad}")
endif()
file(WRITE "${STAMP}" "")
