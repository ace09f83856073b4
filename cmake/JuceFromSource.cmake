# spinroll_install_juce(<source> <prefix> <config folder variable>): builds JUCE's helper tool from a JUCE source tree
# and installs the modules, the CMake support and the tool into <prefix>, as a system package would, and names the
# folder of its package configuration. It runs while the project configures, and only once for each source and version:
# the install is kept in the build folder, and the tool compiles through the same compiler cache as everything else.

function(spinroll_install_juce source prefix config_folder)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    if(NOT EXISTS "${source}/CMakeLists.txt" OR NOT EXISTS "${source}/modules/juce_core/juce_core.h")
        message(FATAL_ERROR "SPINROLL_JUCE_SOURCE names no JUCE source tree: ${source}")
    endif()

    file(STRINGS "${source}/CMakeLists.txt" version_line REGEX "^project\\(JUCE VERSION [0-9.]+")
    string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" version "${version_line}")
    if(NOT version)
        message(FATAL_ERROR "The JUCE source tree in ${source} tells no version")
    endif()

    set(stamp "${prefix}/installed-from.txt")
    set(origin "${source} ${version}")
    set(${config_folder} "${prefix}/lib/cmake/JUCE-${version}" PARENT_SCOPE)
    if(EXISTS "${stamp}" AND EXISTS "${prefix}/lib/cmake/JUCE-${version}/JUCEConfig.cmake")
        file(READ "${stamp}" installed)
        if(installed STREQUAL origin)
            return()
        endif()
    endif()

    message(STATUS "Building and installing JUCE ${version} from ${source}")
    set(work "${prefix}-build")
    file(REMOVE_RECURSE "${prefix}" "${work}")

    set(configure "${CMAKE_COMMAND}" -S "${source}" -B "${work}" -G "${CMAKE_GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
        "-DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}"
        "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
        "-DCMAKE_BUILD_TYPE=Release"
        "-DCMAKE_INSTALL_PREFIX=${prefix}")
    if(CMAKE_CXX_COMPILER_LAUNCHER)
        list(APPEND configure "-DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
             "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()

    foreach(step IN ITEMS configure build install)
        if(step STREQUAL "build")
            set(command "${CMAKE_COMMAND}" --build "${work}")
        elseif(step STREQUAL "install")
            set(command "${CMAKE_COMMAND}" --install "${work}")
        else()
            set(command ${configure})
        endif()

        execute_process(COMMAND ${command} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(failed)
            message(FATAL_ERROR "JUCE ${version} did not ${step}:\n${output}")
        endif()
    endforeach()

    file(WRITE "${stamp}" "${origin}")
endfunction()
