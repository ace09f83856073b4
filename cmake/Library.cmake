# All of Spinroll's own code, compiled once for the plug-in, the tests and the benchmarks.

configure_file(cmake/BuildConfig.h.in generated/support/BuildConfig.h @ONLY)

file(GLOB_RECURSE spinroll_sources CONFIGURE_DEPENDS src/*.cpp)
add_library(spinroll_code OBJECT ${spinroll_sources})
target_include_directories(spinroll_code PUBLIC src ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(spinroll_code PUBLIC spinroll_juce)
target_compile_options(spinroll_code PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_code)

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
