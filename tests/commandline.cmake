# The program answers --help and --version and refuses what it does not know, then ends without
# starting the tray. Help and version run without any display (no DISPLAY, WAYLAND_DISPLAY or platform
# plugin named): a program that built its window system first would abort there.
#   cmake -DPROGRAM=<executable> -DVERSION=<project version> -P commandline.cmake
set(failures)

# run(<name> <expected exit code> <stdout regex> <stderr regex> <env...> -- <arguments...>)
function(run name code out_regex err_regex)
    set(env)
    set(args)
    set(into env)
    foreach(item IN LISTS ARGN)
        if(item STREQUAL "--")
            set(into args)
        else()
            list(APPEND ${into} "${item}")
        endif()
    endforeach()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                            ${env} "${PROGRAM}" ${args}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    set(problem "")
    if(NOT result STREQUAL "${code}")
        string(APPEND problem " exit ${result}, expected ${code};")
    endif()
    if(NOT out MATCHES "${out_regex}")
        string(APPEND problem " standard output does not match '${out_regex}';")
    endif()
    if(NOT err MATCHES "${err_regex}")
        string(APPEND problem " standard error does not match '${err_regex}';")
    endif()
    if(problem)
        set(failures "${failures}\n${name}:${problem}\n--- stdout:\n${out}\n--- stderr:\n${err}" PARENT_SCOPE)
    else()
        message(STATUS "${name}: ok")
    endif()
endfunction()

string(REPLACE "." "\\." version_regex "${VERSION}")
run("--version" 0 "^Velmora ${version_regex}\n$" "^$" -- --version)
run("-v" 0 "^Velmora ${version_regex}\n$" "^$" -- -v)
run("--help" 0 "^Usage: [^\n]*velmora \\[options\\]\n.*tray.*--help.*--version" "^$" -- --help)
run("-h among others" 0 "Usage: " "^$" -- --version -h)
run("--help-all" 0 "^Usage: .*--version" "^$" -- --help-all)
# Past the help and version, the arguments are read with the window system up (offscreen here).
run("unknown option" 1 "^$" "Unknown option 'frobnicate'.*Usage: " QT_QPA_PLATFORM=offscreen -- --frobnicate)
run("stray argument" 1 "^$" "Unexpected argument: extra.*Usage: " QT_QPA_PLATFORM=offscreen -- extra)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
