#pragma once

#include "core/ModType.h"
#include "core/params/ObjectWithParamArray.h"

namespace spinroll
{
class AutoMod;

/** A processor's modulators, each with the record that it fills, and the pass that adds them to the parameters.

    A MIDI modulator stays last. Whenever a modulator moves, its record and every parameter's depth for it move too.
    The audio thread holds the lock for its pass, so modulators are built and freed outside it.
*/
class ModulatorList
{
public:
    using ModPtr = juce::ReferenceCountedObjectPtr<AutoMod>;

    ModulatorList (ObjectWithParamArray& parameters, juce::ChangeBroadcaster& listChanged);
    ~ModulatorList();

    int size() const;
    ModPtr get (int index) const;
    int indexOf (const AutoMod* modulator) const;

    ModPtr add (ModType kind);

    /** Returns the modulator that has taken the place, or the one that kept it. */
    ModPtr set (int index, ModType kind);
    void remove (int index);
    void resize (int count);
    ModPtr getOrCreateForBase (ModType kind, MidiParam* base);

    void saveTo (juce::ValueTree& state) const;
    void loadFrom (juce::ValueTree& state);

    void prepare (int blockSize);

    /** Audio thread. `measureInput` is only called when a modulator is running. */
    void process (int numSamples, const std::function<float()>& measureInput);

private:
    struct Slot;

    ModPtr append (ModType kind);
    Slot makeSlot (ModPtr modulator) const;
    void retire (Slot& slot);
    void freeRetired();
    void moveSlot (int from, int to);
    void keepMidiModulatorLast();
    bool isFreeFor (int index, const MidiParam& base) const;
    void loadSlot (int index, const juce::ValueTree& scene);
    void modulate (MidiParam& parameter) const;
    void countRunnable() noexcept;

    ObjectWithParamArray& params;
    juce::ChangeBroadcaster& changes;

    juce::CriticalSection editLock; ///< keeps one change of the list from meeting another
    juce::CriticalSection modsLock; ///< keeps a change from meeting the audio thread
    std::vector<Slot> slots;
    int longestBlock = 0;

    /** Slots of a kind that runs, counted under modsLock after each change. A kind only ever turns into "none"
        outside that lock, so the count may be high for a while, but never low. */
    std::atomic<int> numRunnable { 0 };

    std::vector<ModPtr> retired; ///< under the edit lock, until the message thread lets them go
    DeferredCall cleanUp { [this] { freeRetired(); } };
};

} // namespace spinroll
