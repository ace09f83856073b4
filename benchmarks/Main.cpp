/*
 * Runs the registered benchmarks, with the temporary home and JUCE set up before them and torn
 * down after them in reverse order.
 */
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    const spinroll::test::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juceLibrary;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
