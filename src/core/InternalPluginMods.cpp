/*
 * Runs the modulators beside the audio, and turns incoming MIDI and parameter gestures into preset
 * steps, live-mode switching and recorded modulation. processMods() is called for each block that
 * is processed, ahead of the plug-in's own work. What the audio thread should not do itself is
 * left as a count or a queue with a triggered request, to be picked up by followProgramChanges()
 * and startGestureRecordings(). The queue and the list of held parameters share a spin lock.
 */
#include "core/InternalPlugin.h"
#include "core/ModulatorList.h"
#include "modulation/SeqMod.h"
#include "support/AudioThreadScope.h"

namespace spinroll
{
namespace
{
/** A larger jump is the choice of a program on some other device, not a step. */
constexpr int largestProgramStep = 10;
// A status byte, which carries the channel, and the program number.
constexpr int programChangeSize = 2;
// One bit for each of the 16 channels.
constexpr int allMidiChannels = 0xffff;
constexpr int numMidiNotes = 128;
} // namespace

int InternalPlugin::getNumMods() const
{
    return mods->size();
}
InternalPlugin::ModPtr InternalPlugin::getMod (int index) const
{
    return mods->get (index);
}
int InternalPlugin::indexOfMod (const AutoMod* modulator) const
{
    return mods->indexOf (modulator);
}
InternalPlugin::ModPtr InternalPlugin::addMod (ModType kind)
{
    return mods->add (kind);
}
void InternalPlugin::setMod (int index, ModType kind)
{
    mods->set (index, kind);
}
void InternalPlugin::removeMod (int index)
{
    mods->remove (index);
}
void InternalPlugin::setNumMods (int count)
{
    mods->resize (count);
}
void InternalPlugin::clearMods()
{
    mods->resize (0);
}

InternalPlugin::ModPtr InternalPlugin::getOrCreateModForBase (ModType kind, MidiParam* base)
{
    return mods->getOrCreateForBase (kind, base);
}

//==============================================================================
void InternalPlugin::processMods (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    outNode.processMidi (midi, unusedMidi);
    midiInActivity.update (midi);

    if (isMaster)
        watchMasterMidi (midi);

    processParamMidi (midi);

    // Parameters have followed the block's MIDI by now, which a member needs even without
    // modulators of its own.
    if (! isMaster && ! processesMods)
        return;

    // The master cleared its modulation buffers in beginMasterBlock(); a member that runs its own
    // modulators has to do so here.
    if (! isMaster)
        for (auto* parameter : getParams())
            parameter->getParam()->clearModBuffer (buffer.getNumSamples());

    if (buffer.getNumSamples() > 0)
        mods->process (buffer.getNumSamples(), [this, &buffer] { return measureModulatorInput (buffer); });
}

// Gives effects the RMS level of their first channel, and instruments 1 while a key is held on any
// channel, otherwise 0. The keyboard already holds this block's notes, as processBlock() merges
// them first.
float InternalPlugin::measureModulatorInput (const juce::AudioBuffer<float>& buffer) const
{
    if (! isInstrument())
        return buffer.getNumChannels() > 0 ? buffer.getRMSLevel (0, 0, buffer.getNumSamples()) : 0.0f;

    for (int note = 0; note < numMidiNotes; ++note)
        if (keyboardState.isNoteOnForChannels (allMidiChannels, note))
            return 1.0f;

    return 0.0f;
}

void InternalPlugin::watchMasterMidi (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        shared->getRecentNotes().add (event);

        // The size is checked first, so that no message is built for longer events such as System
        // Exclusive.
        if (event.numBytes != programChangeSize || ! event.getMessage().isProgramChange())
            continue;

        const auto program = event.getMessage().getProgramChangeNumber();
        // The program is remembered even when it causes no step. After 5, program 6 asks for one
        // step up; a jump from 6 to 40 asks for none, but 41 then steps up from 40. The first
        // program ever seen only sets the starting point.
        const auto previous = std::exchange (lastProgramChange, program);

        if (previous != -1 && program != previous && std::abs (program - previous) <= largestProgramStep)
        {
            presetStepsWanted += program > previous ? 1 : -1;
            programChangeRequest.trigger();
        }
    }
}

void InternalPlugin::followProgramChanges()
{
    // Taking and clearing the count in one operation loses no step added meanwhile. Three quick
    // steps up become one move by 3, and one up with one down cancel out.
    if (const auto steps = presetStepsWanted.exchange (0); steps != 0)
        stepPreset (steps);
}

//==============================================================================
void InternalPlugin::parameterGestureChanged (int index, bool starting)
{
    if (! juce::isPositiveAndBelow (index, getParams().size()))
        return;

    // "Enabled" is what live mode moves, so it cannot be what holds the processor on.
    const auto isEnabledSwitch = param (index).getParam() == enabled.getParam();
    const auto record = starting && recordMods && ! param (index).isMetaParameter();
    bool anyIsHeld = false;

    {
        const juce::SpinLock::ScopedLockType guard (gestureLock);
        // Erasing first serves the end of a gesture, and keeps a repeated start from listing the
        // parameter twice.
        std::erase (gesturingParams, index);

        if (starting && ! isEnabledSwitch)
            gesturingParams.push_back (index);

        if (record && std::ranges::find (paramsToRecord, index) == paramsToRecord.end())
            paramsToRecord.push_back (index);

        anyIsHeld = ! gesturingParams.empty();
    }

    // Recording starts at once only on the message thread and outside an audio block, since a host
    // may run blocks on that thread too. The spin lock must be free by now: it is not re-entrant,
    // and startGestureRecordings() takes it.
    if (record && ! AudioThreadScope::isActive() && juce::MessageManager::existsAndIsCurrentThread())
        startGestureRecordings();
    else if (record)
        gestureRecordingRequest.trigger();

    if (! isEnabledSwitch)
        followGesturesInLiveMode (anyIsHeld);
}

// Switches the processor on with the first parameter touched and off with the last released.
// Letting go of one of two held parameters changes nothing.
void InternalPlugin::followGesturesInLiveMode (bool anyIsHeld)
{
    if (! live.isOn() || enabled.isOn() == anyIsHeld)
        return;

    enabled.startGesture();
    enabled.setParamValue (anyIsHeld ? 1.0f : 0.0f);
    enabled.endGesture();
}

void InternalPlugin::startGestureRecordings()
{
    // Takes one index at a time, so that the lock is not held while modulators are created and set
    // up.
    const auto takeNext = [this]() -> MidiParam*
    {
        const juce::SpinLock::ScopedLockType guard (gestureLock);

        if (paramsToRecord.empty())
            return nullptr;

        auto* next = &param (paramsToRecord.front());
        paramsToRecord.erase (paramsToRecord.begin());
        return next;
    };

    while (auto* parameter = takeNext())
    {
        // With recording switched off since the gesture, the loop still empties the queue but
        // starts nothing.
        const auto modulator = recordMods ? getOrCreateModForBase (ModType::sequencer, parameter) : nullptr;

        if (auto* sequencer = dynamic_cast<SeqMod*> (modulator.get()))
        {
            sequencer->getLengthParam().setParamValue (recordLength.getParamValue());
            sequencer->getSyncParam().setParamValue (recordSync.getParamValue());
            sequencer->setRecording (parameter);
            parameter->getParam()->setModScalar (indexOfMod (sequencer), 1.0f);
        }
    }
}

// Switching on only sets the flag, and the next gesture starts a recording. Switching off also
// stops the sequencers that are recording; the flag goes first, so that queued gestures do not
// start new ones.
void InternalPlugin::setRecordMods (bool shouldRecord)
{
    recordMods = shouldRecord;

    for (int index = 0; ! shouldRecord && index < getNumMods(); ++index)
    {
        const auto modulator = getMod (index);

        if (auto* sequencer = dynamic_cast<SeqMod*> (modulator.get()); sequencer != nullptr && sequencer->isRecording())
            sequencer->setRecording (nullptr);
    }
}

} // namespace spinroll
