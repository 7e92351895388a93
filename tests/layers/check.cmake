# Run by CTest: the layers check, run on the fixture tree beside this file, reports a page that includes
# another page and a shared piece that includes a page, and nothing for a page's own files, pages/shared
# or the registry beside the page folders.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/src
    -DLAYERS=${CMAKE_CURRENT_LIST_DIR}/graph.cmake -P "${CMAKE_CURRENT_LIST_DIR}/../layers.cmake"
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a page that includes another page")
endif()
string(REGEX REPLACE "[ \n]+" " " output "${output}")
set(expected "pages/alpha/Alpha.cpp: #include \"pages/beta/Beta.h\"" "pages/shared/Piece.h: #include \"pages/alpha/Alpha.h\"")
foreach(fault IN LISTS expected)
    string(FIND "${output}" "${fault}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "'${fault}' was not reported:\n${output}")
    endif()
endforeach()
string(REGEX MATCHALL "a page includes only" reported "${output}")
list(LENGTH reported count)
if(NOT count EQUAL 2)
    message(FATAL_ERROR "Reported ${count} includes, expected 2:\n${output}")
endif()
