#pragma once

#include "core/ModType.h"
#include "core/params/MidiParam.h"
#include "support/LockFreeQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <span>
#include <vector>

namespace spinroll
{
class MySharedData;

/** The base of every modulation source, and itself the empty kind, which produces nothing.

    A processor keeps its modulators in a list, and every parameter stores one depth for each position in it. Once a
    block the processor hands each modulator a ModState to fill. Values are in the normalised unit of the parameters
    that they drive: 1 at a depth of 1 moves a parameter across its whole range.

    A modulator may be built on any thread but the audio thread. Its last reference must go on the message thread,
    where its change messages are delivered.
*/
class AutoMod : public juce::ReferenceCountedObject,
                public juce::ChangeBroadcaster
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<AutoMod>;
    using List = juce::ReferenceCountedArray<AutoMod, juce::CriticalSection>;

    using MOD_TYPE = ModType;

    /** What one position of a processor's list carries from block to block. It belongs to the audio thread, and keeps
        its running state when the position is given a modulator of another kind. */
    struct ModState : public juce::ReferenceCountedObject
    {
        using Ptr = juce::ReferenceCountedObjectPtr<ModState>;

        /** Blocks up to this length cause no allocation. */
        static constexpr size_t reservedLength = 3008;

        ModState();

        /** Makes room for blocks of this length. Not while the record is being processed. */
        void reserve (int maxBlockLength);

        /** The values of the block last processed: as many as that block was long. */
        std::span<const float> getValues() const noexcept { return { values.data(), numValues }; }

        /** For the modulator: makes the values blockLength long and returns them to be filled. */
        std::span<float> beginBlock();

        // Set by the processor before each block.
        int blockLength = 0;
        float inputLevel = 0.0f;
        std::vector<float> inputSamples; ///< optional: where it has an entry, a follower reads that for the level

        /** Whether the modulator's editors follow this record. */
        bool isDisplayed = true;

        /** The value of the last sample processed. */
        float lastValue = 0.0f;

        // The running state. What a field means is the kind's business.
        juce::uint64 sampleCounter = 0;
        double time = 0.0;
        int phase = 0;
        bool playing = false;
        float startLevel = 0.0f;
        double carriedValue = 0.0;
        float peak = 0.0f;
        float heldLevel = 0.0f;
        int holdCounter = 0;

    private:
        std::vector<float> values;
        size_t numValues = 0;
    };

    /** The few numbers of the displayed record that editors draw. */
    struct DisplayState
    {
        float value = 0.0f;
        float time = 0.0f;
        int phase = 0;
        float peak = 0.0f;
        float heldLevel = 0.0f;
    };

    static constexpr int historyLength = 70;

    AutoMod();
    ~AutoMod() override;

    /** A new modulator of the kind, or null for a number that is no kind. */
    static Ptr create (MOD_TYPE type);

    /** Audio thread. Fills the record with blockLength values, or leaves it alone when the modulator is not active. */
    virtual void processAutomation (const ModState::Ptr&) {}

    virtual void loadScene (juce::ValueTree) {}
    virtual void saveScene (juce::ValueTree) {}

    /** Message thread. The editor keeps its modulator alive, so this is only for one that is held by a Ptr. */
    virtual std::unique_ptr<juce::Component> getEditor();

    MOD_TYPE getType() const noexcept { return type; }

    /** Changes the kind number in place, which only makes sense for emptying a modulator. */
    void setType (MOD_TYPE newType);

    bool isEnabled() const noexcept { return enabled; }
    void setEnabled (bool shouldBeEnabled);

    /** Enabled and not empty: only then do its values count. */
    bool isActive() const noexcept { return isEnabled() && getType() != MOD_TYPE::none; }

    /** A fixed modulator is one that an effect built for itself. It cannot be replaced or removed. */
    bool isFixed() const noexcept { return fixed; }
    void setFixed (bool shouldBeFixed) noexcept { fixed = shouldBeFixed; }

    /** The parameter that the processor made this modulator for, if any. Guarded by the lock of its list. */
    MidiParam* getBaseParam() const noexcept { return baseParam.get(); }
    void setBaseParam (MidiParam* param) { baseParam = param; }

    juce::Colour getColour() const noexcept { return colour; }

    /** Message thread. */
    juce::Path getIcon() const { return getIconFor (getType()); }
    static juce::Path getIconFor (MOD_TYPE type);

    MidiParam& getSyncParam() noexcept { return sync; }
    MidiParam& getRangeParam() noexcept { return range; }
    MidiParam& getLoopModeParam() noexcept { return loopMode; }

    // The records that feed from this modulator. Any thread.
    void addState (const ModState::Ptr& state);
    void removeState (const ModState::Ptr& state);
    int getNumActiveStates() const noexcept { return numStates; }
    ModState::Ptr getActiveState (int index) const;

    /** Any thread. */
    DisplayState getDisplayState() const noexcept;

    /** Message thread. The last value of each of the latest blocks, oldest first. */
    juce::Array<float> getLatestData();

protected:
    explicit AutoMod (MOD_TYPE kind);

    /** Audio thread. Ends a block: notes its last value and, while a record is registered, shows it to the editors. */
    void updateQueue (ModState& state) noexcept;

    /** Shows the record to the editors without adding to the history. */
    void publishDisplayState (const ModState& state) noexcept;

    bool isSynced() const noexcept { return sync.isOn(); }
    bool isBipolar() const noexcept { return range.isOn(); }
    bool isLooping() const noexcept { return loopMode.isOn(); }

    static void loadParams (std::span<MidiParam* const> params, const juce::ValueTree& scene);
    static void saveParams (std::span<MidiParam* const> params, const juce::ValueTree& scene);

    double getSharedSampleRate() const noexcept;
    double getSecondsPerMeasure() const noexcept;
    double getBeatsPerSecond() const noexcept;

    /** The host's position in quarter notes, or 0 when it gives none. */
    double getHostQuarterNotes() const noexcept;

private:
    static constexpr int displayQueueSize = 100;

    juce::SharedResourcePointer<MySharedData> sharedData;

    std::atomic<MOD_TYPE> type;
    std::atomic<bool> enabled { true };
    std::atomic<bool> fixed { false };
    const juce::Colour colour;
    juce::WeakReference<MidiParam> baseParam;

    MidiParam sync;
    MidiParam range;
    MidiParam loopMode;

    juce::ReferenceCountedArray<ModState, juce::CriticalSection> states;
    std::atomic<int> numStates { 0 };

    std::atomic<float> shownValue { 0.0f };
    std::atomic<float> shownTime { 0.0f };
    std::atomic<int> shownPhase { 0 };
    std::atomic<float> shownPeak { 0.0f };
    std::atomic<float> shownHeldLevel { 0.0f };

    LockFreeQueue displayQueue { displayQueueSize };
    juce::Array<float> history;
    int historyWriteIndex = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AutoMod)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoMod)
};
} // namespace spinroll
