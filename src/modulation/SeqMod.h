#pragma once

#include "modulation/AutoMod.h"
#include "modulation/StepTable.h"
#include "support/DeferredListener.h"

namespace spinroll
{
/** A step sequence that cycles over a number of measures. It also records a parameter's movement into its steps, so
    that a gesture replays as modulation. Any thread may call its functions. */
class SeqMod : public AutoMod,
               private juce::ChangeListener
{
public:
    SeqMod();

    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    MidiParam& getStepsParam() noexcept { return steps; }
    MidiParam& getShapeParam() noexcept { return shape; }
    MidiParam& getSkewParam() noexcept { return skew; }
    MidiParam& getDestParam() noexcept { return destination; }
    MidiParam& getAmountParam() noexcept { return amount; }
    MidiParam& getLengthParam() noexcept { return length; }

    /** Sets the step at a position of the cycle (0 to 1) to a value (-1 to 1). During a stroke, the steps that were
        passed over since the last call are filled in. */
    void setAutomationData (float position, float value) noexcept;

    /** Recomputes the transitions between the steps. */
    void rebuildAutomation() noexcept;
    void clearAutomation (float value) noexcept;
    float getAutoVal (float position) const noexcept;
    int getKeyIndexForPerc (float position) const noexcept;

    /** A copy, for drawing without holding up the audio thread. */
    StepTable getTable() const noexcept;

    /** Where in the cycle, 0 to 1, the record is. */
    float getCurrentPercentage (const ModState::Ptr& state) const noexcept;

    /** The same for the record that editors follow. */
    float getCurrentPercentage() const noexcept;

    /** Marks the start and the end of a stroke. */
    void setGesturing (bool isInStroke) noexcept;
    bool isGesturing() const noexcept { return gesturing; }

    /** Starts recording the parameter's gestures, or stops with null. The parameter must outlive the recording. */
    void setRecording (MidiParam* param);
    bool isRecording() const noexcept { return recordedParam != nullptr; }

    /** Whether the steps came from a recording and have not been touched since. */
    bool wasRecorded() const noexcept { return recorded; }
    void setWasRecorded (bool isFromRecording) noexcept { recorded = isFromRecording; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuildAutomation(); }
    std::array<MidiParam*, 8> getSavedParams() noexcept;
    StepTable::Settings getTableSettings() const noexcept;
    double getCycleMeasures() const noexcept;
    double getCycleSamples() const noexcept;
    float getHostPosition() const noexcept;
    static float getFreePosition (const ModState& state, double cycleSamples) noexcept;
    void recordAt (float position);

    MidiParam steps;
    MidiParam shape;
    MidiParam skew;
    MidiParam destination;
    MidiParam amount;
    MidiParam length;

    juce::CriticalSection tableLock;
    StepTable table;
    std::optional<int> lastWrittenKey;

    std::atomic<bool> gesturing { false };
    std::atomic<bool> recorded { false };
    std::atomic<MidiParam*> recordedParam { nullptr };
    std::atomic<float> startValue { 0.0f };

    DeferredListener paramListener { *this };
};
} // namespace spinroll
