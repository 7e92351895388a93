# Run by CTest: the file-local name check, run on the fixture tree beside this file, reports exactly the
# names two files of one library both define, and nothing for the look-alikes (a forward declaration, a
# member defined out of its class, a local static, another namespace, another library, text in literals).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/src
    -P "${CMAKE_CURRENT_LIST_DIR}/../filelocalnames.cmake"
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with names defined twice")
endif()
string(REGEX REPLACE "[ \n]+" " " output "${output}")
set(expected Row kLimit helper s_cache tally kDepth)
foreach(name IN LISTS expected)
    if(NOT output MATCHES "alpha/First.cpp and alpha/sub/Second.cpp both define file-local '${name}' \\(in velmora\\)")
        message(FATAL_ERROR "'${name}' was not reported:\n${output}")
    endif()
endforeach()
string(REGEX MATCHALL "both define" reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
    message(FATAL_ERROR "Reported ${count} names, expected ${wanted}:\n${output}")
endif()
