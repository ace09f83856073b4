# All of Spinroll's own code, compiled once for the plug-in, the tests and the benchmarks.

configure_file(cmake/BuildConfig.h.in generated/support/BuildConfig.h @ONLY)

file(GLOB_RECURSE spinroll_sources CONFIGURE_DEPENDS src/*.cpp)
add_library(spinroll_code OBJECT ${spinroll_sources})
target_include_directories(spinroll_code PUBLIC src ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(spinroll_code PUBLIC spinroll_juce)
target_compile_options(spinroll_code PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_code)

file(GLOB_RECURSE spinroll_assets CONFIGURE_DEPENDS assets/*.ttf assets/*.svg assets/*.png assets/*.jpg)
if(spinroll_assets)
    juce_add_binary_data(spinroll_assets NAMESPACE CommonBinaryData SOURCES ${spinroll_assets})
    target_link_libraries(spinroll_code PUBLIC spinroll_assets)
endif()
