# Adds every listed subfolder that has a CMakeLists.txt, so parts of the tree can arrive one by one.
function(skirmora_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
