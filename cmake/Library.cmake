# All of Spinroll's own code, compiled once for the plug-in, the tests and the benchmarks.

configure_file(cmake/BuildConfig.h.in generated/support/BuildConfig.h @ONLY)

file(GLOB_RECURSE spinroll_sources CONFIGURE_DEPENDS src/*.cpp)
# The standalone's application and the VST3 module's thread exits belong to those wrappers alone.
list(FILTER spinroll_sources EXCLUDE REGEX "/src/plugin/(StandaloneApp|StandaloneLaunch|ThreadExits)\\.cpp$")
add_library(spinroll_code OBJECT ${spinroll_sources})
target_include_directories(spinroll_code PUBLIC src ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(spinroll_code PUBLIC spinroll_juce)
target_compile_options(spinroll_code PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_code)

# The window event relay reaches JUCE's X11 connection, which JUCE declares only where a file asks before its first
# include of the GUI module.
set_source_files_properties(src/support/WindowEventRelay.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# The clip read has a second build for processors with fused multiply-adds, which it picks as it runs; the compiler
# fuses only where the instructions are there, so the build for every other processor is what it would have been.
set_source_files_properties(src/dsp/SimpleResampler.cpp PROPERTIES COMPILE_OPTIONS -ffp-contract=fast)

# Windows that let clicks through set their input region with the X shape extension.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(X11 REQUIRED)
    if(NOT X11_Xext_FOUND)
        message(FATAL_ERROR "The X11 shape extension (libXext) is missing")
    endif()
    target_link_libraries(spinroll_code PUBLIC X11::X11 X11::Xext)
endif()

file(GLOB_RECURSE spinroll_assets CONFIGURE_DEPENDS assets/*.ttf assets/*.svg assets/*.png assets/*.jpg)
if(spinroll_assets)
    juce_add_binary_data(spinroll_assets NAMESPACE CommonBinaryData SOURCES ${spinroll_assets})
    target_link_libraries(spinroll_code PUBLIC spinroll_assets)
endif()
