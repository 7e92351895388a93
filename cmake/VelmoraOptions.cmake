# Options shared by every target of the project, carried by one INTERFACE target.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
# Precompiled headers and the compiler cache pull in opposite directions. A precompiled header holds the
# absolute paths of its checkout and build folder, so every file compiled with it misses the cache in any
# other clone; without one, the common headers are parsed again for every translation unit, but a clone
# anywhere finds its files in a cache that another clone filled (see the launcher below). So the default
# follows what the cache holds at the first configure: with no compiler cache, or an empty one (a fresh
# machine, where everything compiles anyway), the common headers are precompiled once per library and
# once for all tests; with a cache that already holds compiled files, they are included plainly so that
# the files can come from it. Either way the choice is kept in the build folder's CMakeCache.txt and can
# be set with -DVELMORA_PRECOMPILED_HEADERS=ON/OFF.
set(velmora_pch_default ON)
if(CCACHE_PROGRAM)
    execute_process(COMMAND "${CCACHE_PROGRAM}" --print-stats
        OUTPUT_VARIABLE velmora_ccache_stats ERROR_QUIET RESULT_VARIABLE velmora_ccache_result)
    if(velmora_ccache_result EQUAL 0 AND velmora_ccache_stats MATCHES "files_in_cache[ \t]+([0-9]+)"
            AND CMAKE_MATCH_1 GREATER_EQUAL 100)
        set(velmora_pch_default OFF)
    endif()
endif()
option(VELMORA_PRECOMPILED_HEADERS "Compile the common Qt headers once per library" ${velmora_pch_default})

# The common headers of a target: precompiled, or included ahead of every file.
function(velmora_common_headers target header)
    if(VELMORA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE "${header}")
    else()
        target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
    endif()
endfunction()
if(CCACHE_PROGRAM)
    # The settings go with every compile, since an environment variable set here would only reach the
    # configure step. Precompiled headers are only cached with the first two relaxations. Paths below the
    # source folder are hashed relative to the build folder, and the build folder itself is left out of
    # the hash, so a clean clone in any folder finds what another clone compiled.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        "${CCACHE_PROGRAM}")
endif()

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_library(velmora_options INTERFACE)
target_compile_features(velmora_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(velmora_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
# Position-independent programs carry a relocation for every pointer they hold; in the packed form
# the loader reads a few kilobytes instead of nearly a megabyte at every launch.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VELMORA_LINKER_PACKS_RELOCATIONS)
if(VELMORA_LINKER_PACKS_RELOCATIONS)
    target_link_options(velmora_options INTERFACE "-Wl,-z,pack-relative-relocs")
endif()
if(VELMORA_WERROR)
    target_compile_options(velmora_options INTERFACE -Werror)
endif()
# Release builds are hardened as the distribution builds its packages: the checked forms of the string and
# memory functions, and relocations made read-only after a load that binds every symbol at once.
set(velmora_release_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
target_compile_definitions(velmora_options INTERFACE "$<${velmora_release_configs}:_FORTIFY_SOURCE=2>")
target_link_options(velmora_options INTERFACE "$<${velmora_release_configs}:LINKER:-z,relro,-z,now>")
# A Release program keeps only the functions and data something refers to: its code is smaller, and the
# pages a launch touches bring fewer neighbours that nothing calls into memory with them.
target_compile_options(velmora_options INTERFACE "$<${velmora_release_configs}:-ffunction-sections;-fdata-sections>")
target_link_options(velmora_options INTERFACE "$<${velmora_release_configs}:LINKER:--gc-sections>")
# GCC collects its garbage from 128 MB on; a batch of files with the sanitisers allocates well over a
# gigabyte, and collecting it took a tenth of the compile. Collecting later trades a few hundred megabytes
# of memory per compile for that time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(velmora_options INTERFACE --param=ggc-min-expand=200 --param=ggc-min-heapsize=524288)
endif()
target_compile_definitions(velmora_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
)
# The undefined-behaviour sanitizer leaves out casts of a double out of an integer's range; they are
# checked as well, since service figures arrive as doubles. Its null and alignment checks go: they guard
# every pointer and member access, which at -O0 made nearly a third of the compile, while a null access already
# stops the program under the address sanitizer and a misaligned one does no harm on x86-64.
if(VELMORA_SANITIZE)
    target_compile_options(velmora_options INTERFACE
        -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=null,alignment -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(velmora_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
    target_compile_definitions(velmora_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()

# Every test and benchmark program links nearly all of the project. Statically, each one carries its own
# copy, which with the sanitisers and debug information comes to over half a gigabyte a program; shared,
# the libraries exist once. The sources compile the same way in both cases (position-independent, and
# without the export macro CMake would otherwise define), so the compiler cache serves either.
option(VELMORA_SHARED_LIBS "Build the project's libraries as shared objects" OFF)
if(VELMORA_SHARED_LIBS)
    set(velmora_library_kind SHARED)
else()
    set(velmora_library_kind STATIC)
endif()

# A library of the project: src/<folder> becomes velmora_<folder>.
# CORE libraries link Qt Core (and DBus) only; the others may use widgets.
function(velmora_add_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} ${velmora_library_kind} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${VELMORA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC velmora_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(ARG_WIDGETS)
        velmora_common_headers(${name} "${PROJECT_SOURCE_DIR}/cmake/pch_widgets.h")
    else()
        velmora_common_headers(${name} "${PROJECT_SOURCE_DIR}/cmake/pch_core.h")
    endif()
endfunction()

# A library made of every source file below its folder (helpers add files without editing CMake).
function(velmora_add_folder_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    if(NOT sources MATCHES "\\.cpp")
        return() # nothing written here yet
    endif()
    # Project libraries not written yet are left out of the link.
    foreach(kind PUBLIC_LIBS PRIVATE_LIBS)
        set(kept)
        foreach(lib IN LISTS ARG_${kind})
            if(lib MATCHES "^velmora_" AND NOT TARGET ${lib})
                continue()
            endif()
            list(APPEND kept ${lib})
        endforeach()
        set(ARG_${kind} ${kept})
    endforeach()
    if(ARG_WIDGETS)
        velmora_add_library(${name} WIDGETS SOURCES ${sources} PUBLIC_LIBS ${ARG_PUBLIC_LIBS} PRIVATE_LIBS ${ARG_PRIVATE_LIBS})
    else()
        velmora_add_library(${name} SOURCES ${sources} PUBLIC_LIBS ${ARG_PUBLIC_LIBS} PRIVATE_LIBS ${ARG_PRIVATE_LIBS})
    endif()
endfunction()
