#include "turntable/DirectMidiInput.h"

namespace spinroll
{
DirectMidiInput::DirectMidiInput()
{
    prepare (shared->getSampleRate());
}

DirectMidiInput::~DirectMidiInput()
{
    choiceChanged.cancel();

    if (isCollecting)
        shared->getDeviceManager().removeMidiInputDeviceCallback ({}, &collector);
}

void DirectMidiInput::listenToDevice (const juce::String& newChoice)
{
    {
        const juce::ScopedLock guard (choiceLock);
        choice = newChoice;
    }

    if (! juce::JUCEApplicationBase::isStandaloneApp())
        choiceChanged.trigger();
}

juce::String DirectMidiInput::getChoice() const
{
    const juce::ScopedLock guard (choiceLock);
    return choice;
}

void DirectMidiInput::applyChoice()
{
    const auto chosen = getChoice();

    // The choice before the user has made one leaves the MIDI to the host and so needs no device. Asking for the list
    // of devices costs a scan of the system's MIDI, whose configuration the sound library keeps for as long as it
    // stays loaded, and every load of the module would otherwise pay it again.
    if (chosen == defaultChoice && ! hasOpenedDevices)
        return;

    hasOpenedDevices = true;
    auto& devices = shared->getDeviceManager();

    for (const auto& device : juce::MidiInput::getAvailableDevices())
        devices.setMidiInputDeviceEnabled (device.identifier,
                                           chosen.startsWithIgnoreCase (defaultChoice) || chosen == device.name);

    isCollecting = chosen != defaultChoice;

    if (isCollecting)
        devices.addMidiInputDeviceCallback ({}, &collector);
    else
        devices.removeMidiInputDeviceCallback ({}, &collector);
}

void DirectMidiInput::addMessagesTo (juce::MidiBuffer& midi, int numSamples)
{
    if (isCollecting && numSamples > 0)
        collector.removeNextBlockOfMessages (midi, numSamples);
}
} // namespace spinroll
