# The plug-in's wrappers, all around the same createPluginFilter.

set(spinroll_formats VST3 Standalone)
if(APPLE AND JUCE_VERSION VERSION_GREATER_EQUAL 8)
    list(APPEND spinroll_formats AAX)
endif()

juce_add_plugin(Spinroll
    PRODUCT_NAME "Spinroll"
    COMPANY_NAME "Quillmont Software"
    COMPANY_WEBSITE "${SPINROLL_MAKER_ADDRESS}"
    BUNDLE_ID "com.QuillmontSoftware.Spinroll"
    PLUGIN_MANUFACTURER_CODE Qlmt
    PLUGIN_CODE Spnr
    FORMATS ${spinroll_formats}
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    MICROPHONE_PERMISSION_ENABLED TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# JUCE 8 makes the plug-in client depend on the modules, which would compile them a second time.
if(JUCE_VERSION VERSION_GREATER_EQUAL 8)
    set_target_properties(juce_audio_plugin_client PROPERTIES INTERFACE_LINK_LIBRARIES "")
endif()

target_link_libraries(Spinroll PRIVATE spinroll_code PUBLIC spinroll_juce)

# The standalone brings its own application, which keeps to one launch at a time.
target_sources(Spinroll_Standalone PRIVATE src/plugin/StandaloneApp.cpp src/plugin/StandaloneLaunch.cpp)
target_compile_definitions(Spinroll_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_include_directories(Spinroll_Standalone PRIVATE src)

# A host unloads the module and may load it again, so nothing in it may keep it mapped once it has been let go. The
# module shows only the symbols that EXPORTS lists, and keeps the thread-local objects of its code as the thread exits
# say. The tests build a small module of their own in the same way.
function(spinroll_link_as_unloadable_module target exports)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/plugin/ThreadExits.cpp)
        target_link_options(${target} PRIVATE "-Wl,--version-script=${exports}")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${exports}")
    endif()
endfunction()

spinroll_link_as_unloadable_module(Spinroll_VST3 ${PROJECT_SOURCE_DIR}/cmake/Vst3Exports.map)

if(APPLE)
    set(spinroll_default_vst3_folder "$ENV{HOME}/Library/Audio/Plug-Ins/VST3")
else()
    set(spinroll_default_vst3_folder "$ENV{HOME}/.vst3")
endif()
set(SPINROLL_VST3_FOLDER "${spinroll_default_vst3_folder}" CACHE PATH "Where cmake --install puts the VST3")

get_target_property(SPINROLL_VST3_BUNDLE Spinroll_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
install(DIRECTORY "${SPINROLL_VST3_BUNDLE}" DESTINATION "${SPINROLL_VST3_FOLDER}" USE_SOURCE_PERMISSIONS)
