#pragma once

#include "core/InternalPlugin.h"
#include "support/TestRig.h"

#include <numeric>

namespace spinroll::test
{
/** At the rig's 120 BPM and 48 kHz. */
inline constexpr int measure = 96000;

/** Runs one effect under a transport, which stands at 0 until the first render. Its strips have faded in by then. */
template <typename Effect>
class TempoRig
{
public:
    /** `setUp` runs before the effect is prepared. The transport keeps a time signature once the host has given one,
        so a host without one gives none from the start. */
    explicit TempoRig (const std::function<void (Effect&)>& setUp = {}, int announcedBlockSize = 512,
                       bool givesTimeSignature = true)
        : blockSizes { announcedBlockSize }
    {
        effect.shared->setRateAndBlockSize (defaultRate, announcedBlockSize);
        playHead.isPlaying = false;
        playHead.givesTimeSignature = givesTimeSignature;
        effect.shared->getTransport().updateFromDAW (&playHead);
        effect.setPlayHead (&playHead);
        effect.processesMods = true;

        if (setUp != nullptr)
            setUp (effect);

        deliverMessages();
        effect.prepareToPlay (defaultRate, announcedBlockSize);
        render (silence (0.16));
        playHead.isPlaying = true;
    }

    juce::AudioBuffer<float> render (juce::AudioBuffer<float> signal)
    {
        for (int done = 0; done < signal.getNumSamples(); ++numBlocks)
        {
            const int length = std::min (blockSizes[numBlocks % blockSizes.size()], signal.getNumSamples() - done);
            juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), done, length);

            playHead.bpm += bpmPerBlock;
            effect.shared->getTransport().updateFromDAW (&playHead);
            effect.processBlock (block, midi);
            done += length;

            if (playHead.isPlaying)
                playHead.advance (length);
        }

        return signal;
    }

    Signal render (const Signal& signal) { return channel (render (stereo (signal))); }

    /** Sets a value as a control would, and lets the effect hear of it. */
    void set (int index, float value)
    {
        effect.param (index).setParamValue (value);
        deliverMessages();
    }

    Effect effect;
    TestPlayHead playHead;
    std::vector<int> blockSizes;
    double bpmPerBlock = 0.0;

private:
    juce::MidiBuffer midi;
    size_t numBlocks = 0;
};

inline void loadAndWait (InternalPlugin& effect, const juce::ValueTree& state)
{
    effect.LoadVar (state);
    ASSERT_TRUE (waitUntil ([&] { return ! effect.isBusy(); }));
    deliverMessages();
}

/** The value of each sample is its own time in measures, so a repeat tells where it was recorded. */
inline Signal clockSignal (int from, int to)
{
    Signal times;

    for (int i = from; i < to; ++i)
        times.push_back (static_cast<float> (i) / measure);

    return times;
}

inline Samples part (const Signal& signal, int start, int length)
{
    return Samples (signal).subspan (static_cast<size_t> (start), static_cast<size_t> (length));
}

inline int loudestIndex (Samples signal)
{
    return static_cast<int> (std::ranges::max_element (signal, {}, [] (float x) { return std::abs (x); })
                             - signal.begin());
}
} // namespace spinroll::test
