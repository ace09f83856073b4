find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE spinroll_test_sources CONFIGURE_DEPENDS tests/*.cpp)
add_executable(spinroll_tests ${spinroll_test_sources})
target_include_directories(spinroll_tests PRIVATE tests)
target_link_libraries(spinroll_tests PRIVATE spinroll_code GTest::gtest GTest::gmock)
target_compile_options(spinroll_tests PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_tests <gtest/gtest.h>)

# The tests find their audio files beside the executable.
file(COPY tests/fixtures DESTINATION ${CMAKE_CURRENT_BINARY_DIR})

# Each test is a process of its own, so that a leak report at exit fails the test that caused it.
gtest_discover_tests(spinroll_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

file(GLOB_RECURSE spinroll_benchmark_sources CONFIGURE_DEPENDS benchmarks/*.cpp)
add_executable(spinroll_benchmarks ${spinroll_benchmark_sources} tests/support/AllocationCounter.cpp
               tests/support/TemporaryHome.cpp)
target_include_directories(spinroll_benchmarks PRIVATE tests benchmarks)
target_link_libraries(spinroll_benchmarks PRIVATE spinroll_code benchmark::benchmark)
target_compile_options(spinroll_benchmarks PRIVATE ${SPINROLL_WARNINGS})
spinroll_precompile_headers(spinroll_benchmarks)
