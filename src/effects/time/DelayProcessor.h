#pragma once

#include "effects/BlockTools.h"
#include "effects/time/FilteringEffect.h"

namespace spinroll
{

/** Two delay lines on one input. Each is heard first after "Time" + "Offset" and then every "Time", as a panned mono
    sum through a band-pass that lies outside its feedback. Modulator k sweeps the filter of line k.

    "Wet" acts twice. It sends a change message whenever one of the filters does.
*/
class DelayProcessor final : public FilteringEffect
{
public:
    /** The order is stored: append only. These come first, and then the parameters of each line. */
    enum Param
    {
        enabledAlias,
        wet,
        dry,
        firstOfLines
    };

    enum LineParam
    {
        level,
        feedback,
        time,
        offset,
        pan,
        sweep,
        res,
        filterGain,
        lfoFreq,
        lfoAmount,
        lfoSkew,
        lfoPhase,
        numLineParams
    };

    static constexpr int numLines = 2;
    static constexpr double memorySeconds = 10.0;

    /** Lines count from 0. */
    static constexpr int indexOf (int line, LineParam which) { return firstOfLines + line * numLineParams + which; }

    DelayProcessor();
    ~DelayProcessor() override;

    const juce::String getName() const override { return "Delay"; }
    juce::Component* createNativeUI() override;
    double getTailLengthSeconds() const override { return memorySeconds; }

    AutoFilterProcessor& getFilter (int line) noexcept { return lines[static_cast<size_t> (line)].filter; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

private:
    /** Times and positions are in samples. Each gain is the one that the last block ended on. */
    struct DelayLine
    {
        void read (int numSamples) noexcept;
        void addFeedback (float gain) noexcept;
        void addTo (juce::AudioBuffer<float>& output, std::array<float, 2> gains) noexcept;

        AutoFilterProcessor filter;
        juce::AudioBuffer<float> delayBuffer;
        WorkBuffer workBuffer;
        int writePosition = 0;
        double delaySamples = 0.0, offsetSamples = 0.0, previousDelaySamples = 0.0;
        float previousFeedbackGain = 0.0f;
        std::array<float, 2> outputGains {};
    };

    MidiParam& lineParam (int line, LineParam which) const noexcept { return param (indexOf (line, which)); }
    void addLine (int line);
    void addTimeParams (const juce::String& number);
    void setUpLevels();
    void restoreFilterSettings (int line);
    void loadFilter (int line, const juce::ValueTree& scene);

    void recalculateDelayTimes (int blockLength) noexcept;
    void forgetEchoesAfterPause() noexcept;
    void processLine (int line, juce::AudioBuffer<float>& output, juce::MidiBuffer& midi);

    std::array<DelayLine, numLines> lines;
    juce::uint32 lastProcessTime = juce::Time::getMillisecondCounter();
    float previousDryGain = 0.0f;
    DeferredListener filterListener { *this };
};

} // namespace spinroll
