# Runs the header tool and passes only when it fails with the expected "<file>:<line>: error:" message.
# Arguments: TOOL, HEADER, OUTPUT, EXPECTED (a regular expression).
execute_process(
  COMMAND ${TOOL} --module BadModule --package /Script/BadModule --output ${OUTPUT} ${HEADER}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the header tool accepted ${HEADER}")
endif()
if(NOT err MATCHES "${EXPECTED}")
  message(FATAL_ERROR "unexpected message from the header tool:\n${err}")
endif()
message(STATUS "refused as expected: ${err}")
