# Lays out what ships with the programs in the build's program folder:
#   cmake -DSOURCE=<dist> -DDESTINATION=<build/bin> -P ProgramFolder.cmake
# The copies get fixed modes, files 0644 and folders 0755, whatever the
# checkout's modes and the builder's umask: the programs use a shipped file
# only where neither its group nor others may write it or its folder. The
# pictures the build draws into Images/ are given the same modes.
if(NOT SOURCE OR NOT DESTINATION)
  message(FATAL_ERROR "ProgramFolder.cmake needs SOURCE and DESTINATION")
endif()
set(file_modes OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(folder_modes OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Entry by entry: the program folder itself keeps its own mode.
file(GLOB shipped RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(entry IN LISTS shipped)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${DESTINATION}"
       FILE_PERMISSIONS ${file_modes} DIRECTORY_PERMISSIONS ${folder_modes})
  # A copy left from an earlier build (file(COPY) passes over it) and what
  # the build drew keep no other modes.
  if(IS_DIRECTORY "${DESTINATION}/${entry}")
    file(CHMOD_RECURSE "${DESTINATION}/${entry}" FILE_PERMISSIONS ${file_modes} DIRECTORY_PERMISSIONS ${folder_modes})
  else()
    file(CHMOD "${DESTINATION}/${entry}" PERMISSIONS ${file_modes})
  endif()
endforeach()
