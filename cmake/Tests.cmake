find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE spinroll_test_sources CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER spinroll_test_sources EXCLUDE REGEX "/tests/hosts/(unloading|timecode)/")
add_executable(spinroll_tests ${spinroll_test_sources})
target_include_directories(spinroll_tests PRIVATE tests)
target_link_libraries(spinroll_tests PRIVATE spinroll_code GTest::gtest GTest::gmock)
target_compile_options(spinroll_tests PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_tests <gtest/gtest.h>)

# The tests find their audio files beside the executable.
file(COPY tests/fixtures DESTINATION ${CMAKE_CURRENT_BINARY_DIR})

# Linking Xlib also keeps JUCE from unloading it, after which its tables would be reported as leaks. The tests that
# press the mouse through the X server use its test extension.
if(NOT APPLE)
    find_package(X11 REQUIRED)
    if(NOT X11_XTest_FOUND)
        message(FATAL_ERROR "The X11 test extension (libXtst) is missing")
    endif()
    target_link_libraries(spinroll_tests PRIVATE X11::X11 X11::Xtst)
endif()

# Each test is a process of its own, so that a leak report at exit fails the test that caused it.
set(spinroll_test_environment "")
if(SPINROLL_SANITIZERS MATCHES "thread")
    set(spinroll_test_environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/thread-sanitiser.supp")
endif()
gtest_discover_tests(spinroll_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300 ENVIRONMENT "${spinroll_test_environment}")

set_source_files_properties(tests/hosts/Vst3Tests.cpp PROPERTIES
    COMPILE_DEFINITIONS "SPINROLL_VST3_BUNDLE=\"${SPINROLL_VST3_BUNDLE}\"")

# The raw host speaks the format's own interfaces, from the SDK that JUCE carries (in another module from JUCE 8 on).
foreach(module juce_audio_processors_headless juce_audio_processors)
    set(spinroll_vst3_sdk "${JUCE_MODULES_DIR}/${module}/format_types/VST3_SDK")
    if(EXISTS "${spinroll_vst3_sdk}/pluginterfaces/vst/ivstaudioprocessor.h")
        break()
    endif()
endforeach()
set_source_files_properties(tests/hosts/RawVst3Processor.cpp PROPERTIES
    COMPILE_OPTIONS "-isystem;${spinroll_vst3_sdk}" SKIP_PRECOMPILE_HEADERS ON)

# Programs that were built without a sanitiser cannot load a plug-in that has one.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT SPINROLL_SANITIZERS)
    # Each host has a display of its own, as the tests' processes do.
    add_test(NAME Ardour.KeepsAParameterInItsSession
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-displays
                ${PROJECT_SOURCE_DIR}/tests/hosts/ardour ${SPINROLL_VST3_BUNDLE})
    set_tests_properties(Ardour.KeepsAParameterInItsSession PROPERTIES TIMEOUT 300)

    # A JACK client of our own that plays timecode to the standalone, since no JACK tool plays a stereo carrier.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SPINROLL_JACK REQUIRED IMPORTED_TARGET jack)
    add_executable(spinroll_timecode_player tests/hosts/timecode/TimecodePlayer.cpp)
    target_link_libraries(spinroll_timecode_player PRIVATE PkgConfig::SPINROLL_JACK)
    target_compile_options(spinroll_timecode_player PRIVATE ${SPINROLL_WARNINGS})
    add_dependencies(spinroll_tests spinroll_timecode_player)

    # Each runs a script of tests/hosts on the standalone, with the arguments given; 77 means that this machine
    # cannot make what the script needs (another user, a mount of its own), and skips it.
    foreach(test IN ITEMS
            "MakesSoundOnJackAndQuits|standalone"
            "ASecondLaunchCallsTheFirstForwardAndEnds|standalone-twice"
            "KeepsOneLaunchOnTheFolderThatItsSettingsPathLeadsTo|standalone-apart"
            "CallsTheFirstForwardWhenItsSettingsCannotBeWritten|standalone-read-only"
            "KeepsAPlainUsersLaunchesToOneWhereItsSettingsCannotBeWritten|standalone-unwritable"
            "EndsAsItsWindowsCloseDoesOnATermSignal|standalone-signal;TERM"
            "EndsAsItsWindowsCloseDoesOnAnInterruptSignal|standalone-signal;INT"
            "OpensTheDevicesOfAServerThatStartedAfterItWasChosen|standalone-jack-later"
            "TurnsTheDeckFromTimecodeOnADeviceOfTwoInputs|standalone-vinyl;$<TARGET_FILE:spinroll_timecode_player>;2"
            "TurnsTheDeckFromTimecodeOnADeviceOfFourInputs|standalone-vinyl;$<TARGET_FILE:spinroll_timecode_player>;4")
        string(REPLACE "|" ";" fields "${test}")
        list(POP_FRONT fields name script)
        add_test(NAME Standalone.${name}
            COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-displays
                    ${PROJECT_SOURCE_DIR}/tests/hosts/${script} $<TARGET_FILE:Spinroll_Standalone> ${fields})
        # They take JACK's server in turn, and ctest starts each only once the one before has let it go.
        set_tests_properties(Standalone.${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK jack-server)
    endforeach()
endif()

# A host of our own, in a process of its own, that lets the plug-in go and quits: it fails unless the module has left
# the process and the process ends with 0. It is built with the tests, on JUCE alone.
add_executable(spinroll_unloading_host tests/hosts/unloading/UnloadingHost.cpp)
target_link_libraries(spinroll_unloading_host PRIVATE spinroll_juce)
target_compile_options(spinroll_unloading_host PRIVATE ${SPINROLL_WARNINGS})
add_dependencies(spinroll_tests spinroll_unloading_host)

# The thread sanitiser keeps a read-only copy of the module mapped, and cannot match its suppressions against a module
# that is loaded a second time: the host allows for both under it. Two editors that paint in software are too slow there.
set(spinroll_unloading_host ${PROJECT_SOURCE_DIR}/scripts/with-displays $<TARGET_FILE:spinroll_unloading_host>
    ${SPINROLL_VST3_BUNDLE})
if(SPINROLL_SANITIZERS MATCHES "thread")
    add_test(NAME UnloadingHost.LetsGoOfAnInstanceAndQuits COMMAND ${spinroll_unloading_host} 1 --thread-sanitiser)
else()
    add_test(NAME UnloadingHost.LetsGoOfAnInstanceAndQuits COMMAND ${spinroll_unloading_host} 1)
    add_test(NAME UnloadingHost.LetsGoOfTwoInstancesAtOnceAndQuits COMMAND ${spinroll_unloading_host} 2)
endif()

# A sanitiser's allocator holds freed memory back, which would hide what the loads keep.
if(NOT SPINROLL_SANITIZERS)
    add_test(NAME UnloadingHost.AHundredLoadsKeepAtMostAMegabyte COMMAND ${spinroll_unloading_host} 1 --cycles 100)
    set_tests_properties(UnloadingHost.AHundredLoadsKeepAtMostAMegabyte PROPERTIES TIMEOUT 300)
endif()
set_tests_properties(UnloadingHost.LetsGoOfAnInstanceAndQuits PROPERTIES TIMEOUT 300 ENVIRONMENT "${spinroll_test_environment}")
if(TEST UnloadingHost.LetsGoOfTwoInstancesAtOnceAndQuits)
    set_tests_properties(UnloadingHost.LetsGoOfTwoInstancesAtOnceAndQuits PROPERTIES TIMEOUT 300)
endif()

# A module as small as can be, with one thread-local object that has a destructor and linked as the plug-in's is, and
# a host that lets threads that have used it end while it unloads it, has threads use it after the loading one has
# ended, and quits with it loaded.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(Threads REQUIRED)
    add_library(spinroll_thread_local_module MODULE tests/hosts/unloading/ThreadLocalModule.cpp)
    spinroll_link_as_unloadable_module(spinroll_thread_local_module
                                       ${PROJECT_SOURCE_DIR}/tests/hosts/unloading/ThreadLocalModule.map)
    add_executable(spinroll_thread_exits_host tests/hosts/unloading/ThreadExitsHost.cpp)
    target_link_libraries(spinroll_thread_exits_host PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
    target_compile_options(spinroll_thread_exits_host PRIVATE ${SPINROLL_WARNINGS})
    add_dependencies(spinroll_tests spinroll_thread_exits_host spinroll_thread_local_module)

    # The address sanitiser guesses the size of a thread's block of a module's thread-locals from the bytes before
    # it, and takes one that begins 16 bytes into a page, as the small module's does, for a block of the C library's
    # own: its leak check at the exit then reads far past the block and dies. It is told to keep no record of those
    # blocks. At the exit they hold no memory of the heap, so the leak check misses nothing.
    set(spinroll_thread_exits_environment "${spinroll_test_environment}")
    if(SPINROLL_SANITIZERS MATCHES "address")
        list(APPEND spinroll_thread_exits_environment "ASAN_OPTIONS=intercept_tls_get_addr=0")
    endif()

    set(spinroll_thread_exits_host $<TARGET_FILE:spinroll_thread_exits_host> $<TARGET_FILE:spinroll_thread_local_module>)
    add_test(NAME ThreadExits.NoThreadRunsInTheModuleOnceItsUnloadHasBegun
             COMMAND ${spinroll_thread_exits_host} threads-end-during-unload 3000)
    add_test(NAME ThreadExits.EachThreadAfterTheLoadingOneEndsItsOwnThreadLocals
             COMMAND ${spinroll_thread_exits_host} threads-after-the-loading-one 2000)
    add_test(NAME ThreadExits.ThreadLocalsEndBeforeTheStaticsAtAnExitWithoutUnload
             COMMAND ${spinroll_thread_exits_host} exit-without-unload)
    set_tests_properties(ThreadExits.NoThreadRunsInTheModuleOnceItsUnloadHasBegun
                         ThreadExits.EachThreadAfterTheLoadingOneEndsItsOwnThreadLocals
                         ThreadExits.ThreadLocalsEndBeforeTheStaticsAtAnExitWithoutUnload
                         PROPERTIES TIMEOUT 300 ENVIRONMENT "${spinroll_thread_exits_environment}")
endif()

file(GLOB_RECURSE spinroll_benchmark_sources CONFIGURE_DEPENDS benchmarks/*.cpp)
add_executable(spinroll_benchmarks ${spinroll_benchmark_sources} tests/support/AllocationCounter.cpp
               tests/support/MessageLoop.cpp tests/support/Signals.cpp tests/support/TemporaryHome.cpp
               tests/support/TestHost.cpp)
target_include_directories(spinroll_benchmarks PRIVATE tests benchmarks)
target_link_libraries(spinroll_benchmarks PRIVATE spinroll_code benchmark::benchmark GTest::gtest)
target_compile_options(spinroll_benchmarks PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_benchmarks)
