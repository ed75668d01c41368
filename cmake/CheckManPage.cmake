# Renders the man page with groff and fails on any warning: cmake -DGROFF=... -DPAGE=... -P
execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z "${PAGE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "groff reports on ${PAGE}:\n${err}")
endif()
