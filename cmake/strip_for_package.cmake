# Run by CPack on the staged files before they are packed: strips the program as Debian's own
# packages are stripped, debugging symbols and the compilers' .comment and .note notes gone.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/brassvale")
if(NOT programs)
  message(FATAL_ERROR "No program to strip under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
