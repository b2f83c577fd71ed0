# Runs in the package's staging folder before the package is made.
cmake_policy(VERSION 3.25)

# The staging install wrote the build's install manifest: the one of the last real install, put aside
# when the staging install began, takes its place again (or none, when there was none).
if(EXISTS "${CPACK_SKIRMORA_INSTALL_MANIFEST}.kept")
  file(RENAME "${CPACK_SKIRMORA_INSTALL_MANIFEST}.kept" "${CPACK_SKIRMORA_INSTALL_MANIFEST}")
else()
  file(REMOVE "${CPACK_SKIRMORA_INSTALL_MANIFEST}")
endif()

# Manual pages compressed as Debian keeps them (gzip -9n: no name or time stamp in the header, so the
# package is reproducible).
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/*.6")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9 -n -f "${page}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot compress ${page}")
  endif()
endforeach()

# Every mode as an installed system wants it, whatever the umask of the build: folders and programs
# 0755, other files 0644.
execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot set the modes in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
