#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace spinroll
{

inline constexpr double benchmarkRate = 48000.0;

/** Times `process` once per iteration, after an untimed `prepare`, and reports its share of one core and its worst
   block. Register the benchmark with UseManualTime().
*/
template <typename Prepare, typename Process>
void timeBlocks (benchmark::State& state, int blockSize, Prepare&& prepare, Process&& process)
{
    using Clock = std::chrono::steady_clock;
    double total = 0.0, worst = 0.0;

    for ([[maybe_unused]] auto iteration : state)
    {
        prepare();
        const auto start = Clock::now();
        process();
        const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();

        state.SetIterationTime (seconds);
        total += seconds;
        worst = std::max (worst, seconds);
    }

    state.counters["% of a core"] = 100.0 * total * benchmarkRate / ((double) state.iterations() * blockSize);
    state.counters["worst block (us)"] = 1.0e6 * worst;
}

} // namespace spinroll
