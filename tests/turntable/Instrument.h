#pragma once

#include "plugin/SpinrollProcessor.h"
#include "support/AudioThreadScope.h"
#include "support/TestRig.h"

namespace spinroll::test
{
/** Runs what the audio thread has left for the message thread, and what that leaves in turn. */
inline void settle()
{
    for (int round = 0; round < 2; ++round)
    {
        auto hasRun = false;
        DeferredCall marker ([&] { hasRun = true; });
        {
            const AudioThreadScope asFromABlock;
            marker.trigger();
        }
        EXPECT_TRUE (waitUntil ([&] { return hasRun; }));
        deliverMessages();
    }
}

inline void mapTo (MidiParam& param, const juce::MidiMessage& message)
{
    param.mapMidiCommand ({ message, juce::String() });
}

/** The whole instrument in a host at 120 bpm, with its settings loaded and its strips faded in. A host that gives no
    time signature from its first block never gave one: the transport keeps one that a host has given. */
struct Instrument
{
    static constexpr double measureSeconds = 2.0;

    explicit Instrument (double rate = defaultRate, int blockSize = 480, bool givesTimeSignature = true)
        : host (*processor, rate, blockSize)
    {
        host.getPlayHead().givesTimeSignature = givesTimeSignature;
        EXPECT_TRUE (waitUntil ([this] { return processor->areSettingsLoaded() && ! processor->isBusy(); }));
        settle();
        host.renderSilence (0.5);
        settle();
    }

    /** Sets a parameter as a control would, and lets the message thread act on it. */
    static void set (InternalPlugin& owner, int index, float value)
    {
        owner.param (index).setParamValue (value);
        settle();
    }

    void load (SamplePlayer& target, const Signal& signal, const juce::String& name = "clip.wav")
    {
        target.loadAudio (writeWav (homeFolder().getChildFile (name), stereo (signal), host.getSampleRate()));
        EXPECT_TRUE (waitUntil ([&] { return target.hasSamples(); }));
        settle();
    }

    /** Renders silence up to so many seconds after the host's next bar line. */
    void renderToMeasure (double secondsAfter = 0.0)
    {
        const auto measure = toSamples (measureSeconds, host.getSampleRate());
        const auto left = measure - (int) (host.getPlayHead().timeInSamples % measure);
        host.render (Signal ((size_t) (left + toSamples (secondsAfter, host.getSampleRate()))));
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return state;
    }

    void restore (const juce::MemoryBlock& state)
    {
        processor->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_TRUE (host.renderUntil ([this] { return ! processor->isBusy(); }));

        for (auto* each : processor->getDeckManager().getSamplers())
            EXPECT_TRUE (host.renderUntil ([each] { return ! each->isBusy() && ! each->isLoading(); }));

        settle();
        host.renderSilence (0.2);
    }

    const std::unique_ptr<SpinrollProcessor> processor = SpinrollProcessor::create();
    Turntable& deck = processor->getDeck();
    SamplePlayer& player = processor->getPlayer (0);
    TestHost host;
};

/** One tone after another, each for the same time. */
inline Signal melody (std::initializer_list<double> pitches, double secondsEach, float amplitude = 0.5f)
{
    Signal whole;

    for (const auto hertz : pitches)
    {
        const auto tone = sine (hertz, secondsEach, defaultRate, amplitude);
        whole.insert (whole.end(), tone.begin(), tone.end());
    }

    return whole;
}

inline double pitchBetween (Samples samples, double fromSeconds, double toSeconds)
{
    return dominantFrequency (slice (samples, fromSeconds, toSeconds));
}

/** The largest step of a clean sine. */
inline double stepOfSine (double hertz, double amplitude)
{
    return amplitude * juce::MathConstants<double>::twoPi * hertz / defaultRate;
}

/** Timecode that turns at a speed: the right channel leads the left when the frequency is positive. */
inline std::vector<Signal> carrier (double hertz, double seconds, double rate = defaultRate)
{
    return { sine (hertz, seconds, rate), sine (hertz, seconds, rate, 0.5f, juce::MathConstants<double>::halfPi) };
}
} // namespace spinroll::test
