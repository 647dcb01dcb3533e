# Runs an external-transform command as the host does: the program alone in a fresh
# folder with INPUT as its JWC_TEMP.TXT; then the answer must equal EXPECTED byte for byte.
#   cmake -DEXE=... -DINPUT=... -DEXPECTED=... -DWORKDIR=... [-DEMULATOR=wine] -P RunExample.cmake
foreach(var EXE INPUT EXPECTED WORKDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunExample.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
get_filename_component(exe_name ${EXE} NAME)
file(COPY ${EXE} DESTINATION ${WORKDIR})
file(COPY_FILE ${INPUT} ${WORKDIR}/JWC_TEMP.TXT)
execute_process(COMMAND ${EMULATOR} ${WORKDIR}/${exe_name} WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${exe_name} exited with ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${WORKDIR}/JWC_TEMP.TXT
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${WORKDIR}/JWC_TEMP.TXT answer)
  message(FATAL_ERROR "the answer differs from ${EXPECTED}:\n${answer}")
endif()
message(STATUS "${exe_name}: the answer is as expected")
