# JUCE's modules are interface targets that every user would compile anew. spinroll_juce compiles them once.

set(SPINROLL_JUCE_SOURCE "" CACHE PATH
    "A JUCE source tree, absolute or from the project's folder, to install into the build folder and build with; empty takes the installed JUCE")

# The JUCE that a build folder found is remembered in JUCE_DIR, so a change of this setting names it anew.
if(SPINROLL_JUCE_SOURCE)
    include(cmake/JuceFromSource.cmake)
    spinroll_install_juce("${SPINROLL_JUCE_SOURCE}" "${PROJECT_BINARY_DIR}/juce" spinroll_juce_config)
    set(JUCE_DIR "${spinroll_juce_config}" CACHE PATH "Where JUCE's package configuration is" FORCE)
    find_package(JUCE CONFIG REQUIRED PATHS "${PROJECT_BINARY_DIR}/juce" NO_DEFAULT_PATH)
else()
    if(JUCE_DIR MATCHES "^${PROJECT_BINARY_DIR}/juce/")
        unset(JUCE_DIR CACHE)
    endif()
    find_package(JUCE CONFIG REQUIRED)
endif()

add_library(spinroll_juce STATIC)
target_link_libraries(spinroll_juce PRIVATE juce::juce_audio_utils juce::juce_dsp)

target_compile_definitions(spinroll_juce PRIVATE
    JUCE_JACK=$<PLATFORM_ID:Linux>
    JUCE_MODAL_LOOPS_PERMITTED=1 # The tests turn the message loop themselves.
    JUCE_PLUGINHOST_AU=$<PLATFORM_ID:Darwin>
    JUCE_PLUGINHOST_VST3=1
    JUCE_USE_CURL=$<PLATFORM_ID:Linux>
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0
    $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>)

set_source_files_properties(${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp PROPERTIES
    COMPILE_DEFINITIONS JUCE_JACK_CLIENT_NAME="Spinroll")

if(JUCE_VERSION VERSION_LESS 8)
    target_compile_definitions(spinroll_juce PRIVATE JUCE_DISPLAY_SPLASH_SCREEN=0)
endif()

# Software painting is too slow to use without optimisation, and nobody steps through it.
target_compile_options(spinroll_juce PRIVATE -w $<$<CONFIG:Debug>:-O1>)

# JUCE's GIF reader, which makes the dragging-hand cursor, indexes before its buffer, and its MemoryBlock compares empty
# blocks through null pointers. Neither does harm, but either would end a sanitised run.
if(SPINROLL_SANITIZERS MATCHES "undefined")
    set_source_files_properties(
        "${JUCE_MODULES_DIR}/juce_core/juce_core.cpp" "${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        PROPERTIES COMPILE_OPTIONS "-fno-sanitize=bounds,nonnull-attribute")

    # A VST3 plug-in that is written in C has no type information behind its tables of functions.
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_processors/juce_audio_processors.cpp"
        PROPERTIES COMPILE_OPTIONS "-fno-sanitize=vptr")
endif()

target_compile_definitions(spinroll_juce INTERFACE $<TARGET_PROPERTY:spinroll_juce,COMPILE_DEFINITIONS>)
target_include_directories(spinroll_juce SYSTEM INTERFACE $<TARGET_PROPERTY:spinroll_juce,INCLUDE_DIRECTORIES>)

if(APPLE)
    target_link_libraries(spinroll_juce PUBLIC "-framework AudioUnit" "-framework CoreAudioKit")
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SPINROLL_CURL REQUIRED IMPORTED_TARGET libcurl)
    target_link_libraries(spinroll_juce PRIVATE PkgConfig::SPINROLL_CURL)

    # Debian's JUCE leaves the codecs to the system.
    if(NOT EXISTS "${JUCE_MODULES_DIR}/juce_audio_formats/codecs/flac/all.h")
        pkg_check_modules(SPINROLL_CODECS REQUIRED IMPORTED_TARGET
            libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)
        target_link_libraries(spinroll_juce PRIVATE PkgConfig::SPINROLL_CODECS)
    endif()
endif()

# spinroll_precompile_headers(<target> [<more headers>...]): for installed headers only, never for our own.
function(spinroll_precompile_headers target)
    set(headers <juce_audio_utils/juce_audio_utils.h> <juce_dsp/juce_dsp.h>
        <algorithm> <array> <atomic> <cmath> <functional> <map> <memory> <numbers> <optional> <span> <vector> ${ARGN})
    target_precompile_headers(${target} PRIVATE ${headers})

    # GCC's precompiled headers differ from build to build, so ccache identifies them by what went into them.
    file(WRITE "${PROJECT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.gch.sum"
        "${headers} ${JUCE_MODULES_DIR} ${JUCE_VERSION} ${GTest_VERSION}")
endfunction()
