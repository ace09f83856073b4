#pragma once

#include "core/AudioNode.h"
#include "core/MySharedData.h"
#include "core/params/ObjectWithParamArray.h"
#include "turntable/TimecodeReader.h"

namespace spinroll
{
class Turntable;

/** A deck's timecode input: takes a channel pair out of the deck's block, through a strip and into the decoder.
    Unless a function says otherwise, any thread may call it.
*/
class VinylAdaptor : public juce::ChangeBroadcaster,
                     private ObjectWithParamArray,
                     private juce::ChangeListener
{
public:
    enum Param
    {
        bend,
        cutoff, ///< the noise gate, in dB
        sharpness,
        rmsSize,
        averageSize,
        threshold,
        freq,
        bandwidth
    };

    explicit VinylAdaptor (Turntable& owner);
    ~VinylAdaptor() override;

    using ObjectWithParamArray::param;
    Turntable& getDeck() const noexcept { return deck; }
    AudioNode& getInputStrip() noexcept { return inputStrip; }
    MidiParam& getInputGain() noexcept { return inputStrip.volume; }
    LockFreeQueue& getDiagnosticQueue (size_t index) noexcept { return decoder.getDiagnosticQueue (index); }

    /** Off, the decoder stands still with its type and its last speeds. */
    void setEnabled (bool shouldDecode) noexcept { enabled = shouldDecode; }
    bool isEnabled() const noexcept { return enabled; }

    void setType (TimecodeReader::VinylType);
    TimecodeReader::VinylType getType() const noexcept { return decoder.getType(); }

    /** The first channel of the pair; -1 for none. A pair that the block lacks counts as silence. */
    void setChannel (int firstChannel) noexcept { channel = firstChannel; }
    int getChannel() const noexcept { return channel; }

    /** True while the pair carries timecode, and so does not belong in the live signal. */
    bool isActive() const noexcept { return isEnabled() && getType() != TimecodeReader::none && getChannel() != -1; }

    void setUsesNoiseFilter (bool shouldFilter);
    bool usesNoiseFilter() const noexcept { return useNoiseF; }
    void setUsesControlFilter (bool shouldFilter) noexcept { useControlFilter = shouldFilter; }
    bool usesControlFilter() const noexcept { return useControlFilter; }
    void rebuildFilters();
    void rebuildControlFilter();

    void prepareToPlay (double sampleRate, int blockSize);

    /** Audio thread. The block is only read. */
    void processBlock (const juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);

    /** Audio thread. The relative speeds of the block decoded last. */
    std::span<const float> getFreqArray() const noexcept { return decoder.getFreqArray(); }

    /** Not the audio thread. Both take the deck's settings. */
    void loadSettings (juce::ValueTree deckSettings);
    void saveSettings (juce::ValueTree deckSettings);

    /** Message thread. */
    std::unique_ptr<juce::Component> createControlPanel();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void copyInputPair (const juce::AudioBuffer<float>& block);

    Turntable& deck;
    juce::SharedResourcePointer<MySharedData> shared;
    AudioNode inputStrip { "vinyl" };
    std::atomic<bool> enabled { true }, useNoiseF { true }, useControlFilter { true };
    std::atomic<int> channel { -1 };

    juce::CriticalSection decoderLock; ///< held for a block, or for one of the decoder's short setters
    TimecodeReader decoder;
    juce::AudioBuffer<float> input;
    bool isPrepared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VinylAdaptor)
};
} // namespace spinroll
