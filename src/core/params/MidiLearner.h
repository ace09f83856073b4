#pragma once

#include "core/params/MidiGlowEffect.h"
#include "core/params/MidiMessageParsed.h"
#include "core/params/ParameterChanges.h"
#include "support/DeferredCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{

/** Maps MIDI messages onto one control: learns them, matches them and keeps them in a settings tree.

    Matching and learning are safe on the audio thread: what they mean for the tree and for the user is done later on
    the message thread. Menus and the glow are for the message thread; the rest may be called from any other thread.
*/
class MidiLearner : public juce::ChangeBroadcaster
{
public:
    enum MenuId
    {
        firstMappingId = 3,
        addTriggerId = 221,
        clearShortcutsId = 222
    };

    MidiLearner();
    ~MidiLearner() override;

    /** A mapped message has arrived. `time` is its sample position. */
    virtual void onMidiMatched (float /*value*/, double /*time*/) {}
    virtual int getMidiValue() { return 0; }
    virtual void incrementEncoder() {}
    virtual void decrementEncoder() {}

    /** The shown name. The first one also gives the id, if there is none yet. */
    void setName (const juce::String& newName);
    juce::String getName() const;

    /** Names this control's child in scene and settings trees: "none" until set. */
    void setId (const juce::String& text);
    juce::Identifier getId() const;

    bool isInverted() const noexcept { return inverted; }
    void setInverted (bool shouldBeInverted) noexcept
    {
        if (inverted.exchange (shouldBeInverted) != shouldBeInverted)
            ParameterChanges::noteFor (changeSlot);
    }

    /** While set, incoming MIDI is ignored. */
    bool isMidiOff() const noexcept { return midiOff; }
    void setMidiOff (bool shouldIgnoreMidi) noexcept { midiOff = shouldIgnoreMidi; }

    /** sendChangeMessage() for any thread: inside an audio block it neither locks nor allocates. */
    void sendChangeMessageSoon();

    // Learning

    bool isMidiLearnEnabled() const noexcept { return learning; }
    void mapNextMidi();
    void mapMidiCommand (const MidiMessageParsed& mapping);
    void setAsFineMessage (const juce::MidiMessage& message, bool fine);
    void clearMap();

    /** Reads the mappings from this control's child of the tree, and stores later ones there. */
    void loadMap (juce::ValueTree newSettings);

    bool isMappedToMidi() const noexcept { return numMappings > 0; }

    /** Whether processMidi() may act on a block: the control does not ignore MIDI, and is learning or mapped. */
    bool mayTakeMidi() const noexcept { return ! midiOff && (learning || isMappedToMidi()); }
    int getNumMappings() const noexcept { return numMappings; }

    /** A copy that the audio thread can take too. Empty outside the list. */
    std::optional<MidiMessageParsed> getMapping (int index) const;
    std::vector<MidiMessageParsed> getMappings() const;
    juce::StringArray getDevices() const;

    // Matching. An empty device name matches every mapping.

    /** `currentValue` is the control's normalised value, which a fine mapping refines. `out` is not written. */
    bool processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out, const juce::String& device,
                      float currentValue);
    bool processMidiMessage (const juce::MidiMessage& message, const juce::String& device);
    bool isMappedTo (const juce::MidiMessage& message, const juce::String& device, bool allBytes, bool includeFine);
    bool isEncoder (const juce::MidiMessage& message) const;
    bool isCurrentlyHeld() const;
    static float getNormalizedValue (const juce::MidiMessage& message) noexcept;
    double getLastMidiTime() const noexcept { return lastMidiTime; }

    /** Queues one message per mapping that shows the value on the controller. */
    void broadcastMidiFromChange (float value);
    juce::MidiBuffer takeOutgoingMidi();

    // For widgets

    juce::PopupMenu getMidiLearnMenu() const;
    void midiMenuCallback (int menuId);

    /** True when the press was used for the learn menu, or the control is waiting for MIDI. */
    bool displayMenuIfAppropriate (juce::Component* target);
    MidiGlowEffect* getGlowEffect();

private:
    juce::PopupMenu buildMenu (juce::Colour mappingColour) const;
    juce::ValueTree getMapNode();
    void makeRoom (size_t numMore);
    void append (MidiMessageParsed mapping);
    bool learn (const juce::MidiMessage& message, const juce::String& device);
    void match (float value, double time);
    void storeLearnedMapping();
    void deliverMessages();

    juce::SpinLock lock;
    juce::String name;
    juce::Identifier id { "none" };
    std::vector<MidiMessageParsed> mappings;
    std::optional<MidiMessageParsed> learnedMapping; ///< matched already, but not yet in the tree
    juce::MidiBuffer outgoingMidi;

    juce::ValueTree settings { "settings" }; ///< under the settings lock
    juce::StringArray devices;               ///< under the settings lock

    std::atomic<int> numMappings { 0 };
    std::atomic<bool> learning { false };
    std::atomic<bool> inverted { false };

protected:
    /** The count of the owner of this control, which its turn-round moves. */
    std::atomic<int> changeSlot { ParameterChanges::noSlot };

private:
    std::atomic<bool> midiOff { false };
    std::atomic<double> lastMidiTime { 0.0 };

    MidiGlowEffect glow;
    DeferredCall messageThreadWork { [this] { deliverMessages(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiLearner)
    JUCE_DECLARE_NON_COPYABLE (MidiLearner)
};

/** For asynchronous menus; the learner may be null by then. */
void myMenuCallback (int menuId, MidiLearner* learner);

} // namespace spinroll
