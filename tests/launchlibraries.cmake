# A launch that only shows the tray sends nothing, signs nothing, reads no answer and draws no picture from
# a file yet, so libcurl and libcrypto (with libssl) load with the first request or key read
# (platform/CurlTransport.cpp, appstoreconnect/AppleJWT.cpp), the fast JSON parser with the first text
# parsed (platform/Json.cpp), and the SVG library and the image decoders come with the icon engine and the
# image plugins when a window first shows its icon (design/ApplicationIcon.cpp).
# Fails when PROGRAM, or any library it needs, links one of them again: each maps its pages at start.
#   cmake -DPROGRAM=<executable> -P launchlibraries.cmake
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE needed ERROR_VARIABLE failure RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd could not list what ${PROGRAM} needs: ${failure}")
endif()
set(loaded_at_start)
foreach(library libcurl libssl libcrypto libQt6Svg libjpeg libgif libsimdjson)
    if(needed MATCHES "(^|[\n\t ])(${library}[^ \n\t]*\\.so[^ \n\t]*)")
        list(APPEND loaded_at_start "${CMAKE_MATCH_2}")
    endif()
endforeach()
if(loaded_at_start)
    message(FATAL_ERROR "${PROGRAM} loads at start what it should load on first use: ${loaded_at_start}")
endif()
