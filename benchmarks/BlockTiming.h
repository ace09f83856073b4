#pragma once

#include "PeerCompressor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace spinroll
{

inline constexpr double benchmarkRate = 48000.0;

/** Times `process` once per iteration, after an untimed `prepare`, and reports its share of one core and its worst
    block. Register the benchmark with UseManualTime().

    With `peerInput`, each block of the scenario is followed by one of the peer compressor on that stereo input, and
    the scenario's cost is also reported in peer compressors: the two run side by side, so that the machine's load
    moves both alike.
*/
template <typename Prepare, typename Process>
void timeBlocks (benchmark::State& state, int blockSize, Prepare&& prepare, Process&& process,
                 const juce::AudioBuffer<float>* peerInput = nullptr)
{
    using Clock = std::chrono::steady_clock;
    const auto secondsOf = [] (auto&& work)
    {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double> (Clock::now() - start).count();
    };

    PeerCompressor peer (benchmarkRate, blockSize);
    juce::AudioBuffer<float> peerBlock (2, blockSize);
    const bool measuresPeer = peerInput != nullptr && peer.isLoaded();
    double total = 0.0, worst = 0.0, peerTotal = 0.0;
    int peerOffset = 0;

    for ([[maybe_unused]] auto iteration : state)
    {
        prepare();
        const auto seconds = secondsOf (process);

        state.SetIterationTime (seconds);
        total += seconds;
        worst = std::max (worst, seconds);

        if (measuresPeer)
        {
            peerOffset = (peerOffset + blockSize) % (peerInput->getNumSamples() - blockSize);

            for (int channel = 0; channel < 2; ++channel)
                peerBlock.copyFrom (channel, 0, *peerInput, channel, peerOffset, blockSize);

            peerTotal += secondsOf ([&] { peer.process (peerBlock); });
        }
    }

    state.counters["% of a core"] = 100.0 * total * benchmarkRate / ((double) state.iterations() * blockSize);
    state.counters["worst block (us)"] = 1.0e6 * worst;

    if (measuresPeer && peerTotal > 0.0)
        state.counters[std::string ("x ") + PeerCompressor::name] = total / peerTotal;
}

} // namespace spinroll
