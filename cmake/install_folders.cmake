# First step of an install: notes each folder of SKIRMORA_INSTALL_FOLDERS that is not there yet in
# SKIRMORA_INSTALL_FOLDER_LIST (one absolute path a line, DESTDIR included, kept across installs), for
# uninstalling.
cmake_policy(VERSION 3.25)
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# A package build installs into its own staging folder, which no uninstall should touch; its install
# also writes the build's manifest, so the manifest of a real install is put aside here and back by
# package_staged.cmake once the staging install is done.
if(prefix MATCHES "/_CPack_Packages/")
  file(REMOVE "${SKIRMORA_INSTALL_MANIFEST}.kept")
  if(EXISTS "${SKIRMORA_INSTALL_MANIFEST}")
    file(RENAME "${SKIRMORA_INSTALL_MANIFEST}" "${SKIRMORA_INSTALL_MANIFEST}.kept")
  endif()
  return()
endif()
set(created)
if(EXISTS "${SKIRMORA_INSTALL_FOLDER_LIST}")
  file(STRINGS "${SKIRMORA_INSTALL_FOLDER_LIST}" created)
endif()
if(NOT IS_DIRECTORY "${prefix}" AND NOT prefix IN_LIST created)
  list(APPEND created "${prefix}")
endif()
foreach(folder IN LISTS SKIRMORA_INSTALL_FOLDERS)
  set(path "${prefix}/${folder}")
  if(NOT IS_DIRECTORY "${path}" AND NOT path IN_LIST created)
    list(APPEND created "${path}")
  endif()
endforeach()
list(JOIN created "\n" text)
file(WRITE "${SKIRMORA_INSTALL_FOLDER_LIST}" "${text}\n")
