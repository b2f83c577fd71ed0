# First step of an install: notes each folder of SKIRMORA_INSTALL_FOLDERS that is not there yet in
# SKIRMORA_INSTALL_FOLDER_LIST (one absolute path a line, kept across installs), for uninstalling.
# Like the install manifest, the list holds the paths without DESTDIR.
cmake_policy(VERSION 3.25)
set(prefix "${CMAKE_INSTALL_PREFIX}")
# A package build installs into its own staging folder, which no uninstall should touch.
if("$ENV{DESTDIR}${prefix}" MATCHES "/_CPack_Packages/")
  return()
endif()
set(created)
if(EXISTS "${SKIRMORA_INSTALL_FOLDER_LIST}")
  file(STRINGS "${SKIRMORA_INSTALL_FOLDER_LIST}" created)
endif()
foreach(folder IN LISTS SKIRMORA_INSTALL_FOLDERS)
  set(path "${prefix}/${folder}")
  if(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}" AND NOT path IN_LIST created)
    list(APPEND created "${path}")
  endif()
endforeach()
list(JOIN created "\n" text)
file(WRITE "${SKIRMORA_INSTALL_FOLDER_LIST}" "${text}\n")
