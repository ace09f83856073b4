#pragma once

#include "dsp/BiquadCascade.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <span>

namespace spinroll
{

class MidiParam;

/** The numbers are stored in scenes. A band of any other type has no design. */
enum class FilterType
{
    lowPass = 1,
    highPass = 2,
    bandPass = 3,
    notch = 4,
    lowShelf = 5,
    highShelf = 6,
    bell = 7, ///< the same design as peak
    peak = 8
};

/** One stereo filter band: a cascade of one to eight identical biquads that glides to each new design over 10 ms, and
    an all-pass twin with which an owner can give its dry path the same phase shift.

    process() and process_phaseOnly() are for the audio thread, and the drawing state for the message thread. Anything
    else may be called from any thread: the settings stand behind a lock that is only held to copy a few numbers.
    Nothing but the drawing state allocates.
*/
class FilterBand
{
public:
    static constexpr int maxOrder = BiquadCascade::maxStages;

    /** Frequency in hertz, gain as a linear factor, and Q. */
    struct Tuning
    {
        float freq = 0.0f, gain = 0.0f, q = 0.0f;
    };

    FilterBand();
    ~FilterBand();

    /** Sets the length of the glides to come to 10 ms at a sample rate. */
    void reset (float sampleRate) noexcept;

    //==============================================================================
    /** A new type takes effect at the next design. */
    void setFilterType (FilterType newType) noexcept { filterType = newType; }
    FilterType getFilterType() const noexcept { return filterType; }

    /** The number of sections, limited to 1...8. Design again afterwards, since the sections share the gain. */
    void setOrder (int newOrder) noexcept;
    int getOrder() const noexcept { return order; }

    /** Whether the band has been placed (a scene's "set"). */
    void setInUse (bool isNowInUse) noexcept { inUse = isNowInUse; }
    bool isInUse() const noexcept { return inUse; }

    /** The band's on switch (a scene's "enabled"). */
    void setActive (bool isNowActive) noexcept { active = isNowActive; }
    bool isActive() const noexcept { return active; }

    /** True when the band is both in use and active; process() does nothing otherwise. */
    bool isFiltering() const noexcept { return inUse && active; }

    void setProcessLeft (bool shouldFilter) noexcept { processLeft = shouldFilter; }
    void setProcessRight (bool shouldFilter) noexcept { processRight = shouldFilter; }
    bool processesLeft() const noexcept { return processLeft; }
    bool processesRight() const noexcept { return processRight; }

    //==============================================================================
    /** Switches the band on, jumps its tuning to the given values and designs it. Nothing for a sample rate of 0. */
    void rebuildFilterCascades (float sampleRate, float freqHz, float newQ, float newGain) noexcept;

    /** Designs the band for its present tuning, and leaves the flags and the tuning's ramps alone. The frequency is
        limited to 20 Hz...20 kHz; a sample rate, frequency or Q of 0 designs nothing.
    */
    void redesign (double sampleRate) noexcept;

    /** Sets the length of the tuning's ramps, and jumps them to their targets. */
    void setTuningRampLength (int numSamples) noexcept;

    /** Starts ramps towards the values that differ from the present targets. */
    void setTuningTarget (Tuning target) noexcept;

    /** Moves the ramps on. The owner designs again when it wants that heard. */
    void advanceTuning (int numSamples) noexcept;

    /** Where the ramps stand. */
    Tuning getTuning() const noexcept;

    /** True while frequency, gain or Q is ramping. */
    bool paramHasChanged() const noexcept;

    //==============================================================================
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Runs the all-pass twin alone, whether or not the band is filtering. */
    void process_phaseOnly (juce::AudioBuffer<float>& buffer) noexcept;

    //==============================================================================
    /** Call before audio starts. Any of them may be null. */
    void setParams (MidiParam* newFreqParam, MidiParam* newGainParam, MidiParam* newQParam);
    MidiParam* getFreqParam() const noexcept;
    MidiParam* getGainParam() const noexcept;
    MidiParam* getQParam() const noexcept;

    /** Sets the outer range of the Q parameter to suit the type and the order. */
    void refreshRanges();

    //==============================================================================
    /** The linear magnitude of the whole cascade, for the newest design. */
    double getMagnitudeForFrequency (double hertz, double sampleRate) const noexcept;

    /** True from construction and from each design until the response is next refreshed. */
    bool isResponseDirty() const noexcept { return responseDirty; }
    void markResponseDirty() noexcept { responseDirty = true; }

    /** Message thread. Fills the response with one linear magnitude per frequency. */
    void refreshResponse (std::span<const double> frequencies, double sampleRate);

    /** Message thread. The owner and its editor keep what they draw here. */
    juce::Array<double>& getResponse() noexcept { return response; }
    juce::Path& getResponsePath() noexcept { return responsePath; }
    void setColour (juce::Colour newColour) noexcept { colour = newColour; }
    juce::Colour getColour() const noexcept { return colour; }

private:
    struct Design
    {
        BiquadCascade::Section section, allPass;
        int glideSamples = 0;
    };

    Design getDesign() const noexcept;

    std::atomic<FilterType> filterType { FilterType::peak };
    std::atomic<int> order { 1 };
    std::atomic<bool> inUse { false }, active { false };
    std::atomic<bool> processLeft { true }, processRight { true };
    std::atomic<bool> responseDirty { true };

    juce::CriticalSection lock;
    juce::SmoothedValue<float> freq, gain, q;
    Design design;

    BiquadCascade filters, allPassFilters;
    juce::WeakReference<MidiParam> freqParam, gainParam, qParam;

    juce::Array<double> response;
    juce::Path responsePath;
    juce::Colour colour { juce::Colours::orange };

    JUCE_DECLARE_NON_COPYABLE (FilterBand)
};

} // namespace spinroll
