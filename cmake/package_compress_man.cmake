# Runs in the package's staging folder before the package is made: compresses the manual pages as
# Debian keeps them (gzip -9n, no name or time stamp in the header, so the package is reproducible).
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/*.6")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9 -n -f "${page}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot compress ${page}")
  endif()
endforeach()
