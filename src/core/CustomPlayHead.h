#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

namespace spinroll
{

/** The transport that every processor of the process reads. The master moves it once a block.

    Any thread may read it without waiting. It always has a position and a tempo above 0, and a time signature unless
    it follows a host that has never given one.
*/
class CustomPlayHead : public juce::AudioPlayHead,
                       public juce::ChangeBroadcaster
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    /** Audio thread. Takes over what the host knows. */
    void updateFromDAW (juce::AudioPlayHead* host);

    /** Audio thread. Runs freely for one block. */
    void moveMarkers (int numSamples, float sampleRate) noexcept;

    void setBpm (float newBpm) noexcept;
    double getBpm() const noexcept { return bpm; }

    /** In quarter notes. */
    double getPpqPosition() const noexcept { return ppq; }
    bool isPlaying() const noexcept { return playing; }

    /** The time signature's numerator, which may be 0; 4 while there is no time signature. */
    int getBeatsPerMeasure() const noexcept { return hasTimeSignature() ? numerator.load() : defaultBeats; }

    /** The numerator that the host gave, which may be 0; 0 while there is no time signature. A reader with a count of
        its own for a bar without one starts from this. */
    int getSignatureNumerator() const noexcept { return hasTimeSignature() ? numerator.load() : 0; }

    /** False only while a host that has never given a time signature follows: a signature that the host leaves out
        after giving one is kept. Before the first host's block, and while the transport runs free, it is 4/4.
        Without one getPosition() carries none either, so that each reader falls back on its own count of beats; the
        bar of the shared measure length lasts 44100 samples. */
    bool hasTimeSignature() const noexcept { return hostHasSignature; }

    /** What a time of one "meas" lasts. A measure without beats counts as four. */
    double getSecondsPerMeasure() const noexcept
    {
        const auto beats = getBeatsPerMeasure();
        return 60.0 * (beats > 0 ? beats : 4) / getBpm();
    }

    /** The beats of the bar that a phase counts: the numerator within 2 to 20, so 2 without a time signature. */
    static int countBeatsOfPhase (int numeratorOr0) noexcept { return juce::jlimit (2, 20, numeratorOr0); }

    /** From 1. Without a time signature the beat is 1 and the measure 0. */
    int getCurrentBeat() const noexcept;
    int getCurrentMeasure() const noexcept;
    int getCurrentEigth() const noexcept;
    int getCurrentSixteenth() const noexcept;

    /** How far through a bar of four beats, 0 to 1, whatever the time signature. */
    float getMeterPercentage() const noexcept;

    /** Whether the last free-running block passed one. */
    bool isCrossingEigthNote() const noexcept;
    bool isCrossingSixteenthNote() const noexcept;

private:
    static constexpr double defaultTempo = 120.0;
    static constexpr int defaultBeats = 4;

    void storeTempo (double newBpm) noexcept;

    /** Only the audio thread moves the transport, and a reader takes each field on its own: a release store is all
        it needs, and it spares the audio thread the full fence of a sequentially consistent one, once a field and a
        block. */
    template <typename Value>
    static void publish (std::atomic<Value>& field, std::type_identity_t<Value> value) noexcept
    {
        field.store (value, std::memory_order_release);
    }

    std::atomic<double> bpm { defaultTempo };
    std::atomic<double> ppq { 0.0 };
    std::atomic<double> previousPpq { 0.0 };
    std::atomic<double> lastBarStart { 0.0 };
    std::atomic<int> numerator { 4 };
    std::atomic<int> denominator { 4 };
    std::atomic<bool> hostHasSignature { true };
    std::atomic<bool> hostGaveSignature { false };

    // A whole count: a single-precision sum of the blocks would stop growing after some six minutes at 48 kHz.
    std::atomic<juce::int64> timeInSamples { 0 };
    std::atomic<double> timeInSeconds { 0.0 };
    std::atomic<int> baseFrameRate { 30 }; ///< 0 when not known
    std::atomic<bool> dropFrames { false };
    std::atomic<bool> pullDown { false };
    std::atomic<bool> hasTimeInSamples { false };
    std::atomic<bool> hasTimeInSeconds { false };

    std::atomic<bool> playing { true };
    std::atomic<bool> recording { false };
    std::atomic<bool> looping { false };
};

} // namespace spinroll
