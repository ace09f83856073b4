/*
 * Turns the colours and values of the linked parameters into SysEx messages that light a
 * Launchpad. A refresh builds one message for the whole surface, in the layout of the current
 * device type, and send() queues it in the linked collector. The audio thread drains that queue in
 * processMidiOutputs(), so the collector's pointer and the device type are atomic. Until
 * linkMidiOut() has accepted a collector, messages are dropped.
 */
#include "core/GenericMidiAdaptor.h"

namespace spinroll
{
namespace
{
using Bytes = std::vector<juce::uint8>;

enum Model : juce::uint8
{
    modelPro = 0x10,
    modelProMk3 = 0x0e,
    modelMk2 = 0x18,
    modelX = 0x0c
};
enum Command : juce::uint8
{
    lightLeds = 0x03,
    setRgbLeds = 0x0b,
    setRgbGrid = 0x0f
};

constexpr juce::uint8 rgbLighting = 0x03;
constexpr int firstGridLed = 11, lastGridLed = 89, numLeds = 100, firstTopRowEntry = 91, numTopRowLeds = 4;

// Leaves out the SysEx start and end bytes, which createSysExMessage() adds in send().
Bytes header (Model model, Command command)
{
    return { 0x00, 0x20, 0x29, 0x02, model, command };
}

void appendColour (Bytes& message, juce::Colour colour)
{
    // The cast drops the fraction, so 0.5 becomes 31. With 63 as the top, each byte stays below
    // 128, as SysEx data must.
    for (const auto level : { colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue() })
        message.push_back ((juce::uint8) (level * 63.0f));
}

void appendLed (Bytes& message, const Bytes& prefix, int led, juce::Colour colour)
{
    message.insert (message.end(), prefix.begin(), prefix.end());
    message.push_back ((juce::uint8) led);
    appendColour (message, colour);
}
} // namespace

GenericMidiAdaptor::DeviceType GenericMidiAdaptor::isValidDeviceType (const juce::String& deviceName)
{
    const auto has = [&] (const char* text) { return deviceName.containsIgnoreCase (text); };

    if (! has ("Launchpad"))
        return DeviceType::unsupported;

    if (has ("Launchpad Pro") && (has ("Live") || has ("Midi Port")))
        return DeviceType::generic;

    if (has ("Pro") && (has ("standalone") || has ("MIDIOUT2")))
        return has ("MK3") ? DeviceType::launchpadProMk3 : DeviceType::launchpadPro;

    // "X" matches that letter anywhere in the name, in either case, so "MK2" has to be tried
    // before it.
    return has ("MK2")    ? DeviceType::launchpadMk2
           : has ("X")    ? DeviceType::launchpadX
           : has ("mini") ? DeviceType::launchpadMini
                          : DeviceType::unsupported;
}

void GenericMidiAdaptor::linkMidiOut (juce::MidiMessageCollector* collector)
{
    if (collector == nullptr || shared->getSampleRate() <= 0.0)
        return;

    // The collector needs the rate to turn time stamps into sample positions, so it is reset
    // before the audio thread can see it.
    collector->reset (shared->getSampleRate());
    midiOut = collector;
    refreshFull();
}

juce::Colour GenericMidiAdaptor::getPlainColour (int entry) const
{
    // An index beyond the end of the list also yields null, so a short list shows grey on the
    // remaining LEDs.
    return params[entry] != nullptr ? params[entry]->getParam()->getColor() : juce::Colours::grey;
}

juce::Colour GenericMidiAdaptor::getPadColour (int entry) const
{
    const auto colour = getPlainColour (entry);

    if (params[entry] == nullptr)
        return colour;

    // A value of 0 dims the colour to 30 per cent; one above 0 gives full brightness and a hue
    // shifted by a tenth of the circle.
    return params[entry]->getValue() > 0.0f ? colour.withBrightness (1.0f).withRotatedHue (0.1f)
                                            : colour.withBrightness (0.3f);
}

void GenericMidiAdaptor::appendGrid (Bytes& message, const Bytes& ledPrefix, int firstTopRowLed) const
{
    // Skipping multiples of ten leaves eight rows of nine: 11 to 19, 21 to 29 and so on up to 89.
    for (int led = firstGridLed; led <= lastGridLed; ++led)
        if (led % 10 != 0)
            appendLed (message, ledPrefix, led, getPadColour (led));

    for (int i = 0; i < numTopRowLeds; ++i)
        appendLed (message, ledPrefix, firstTopRowLed + i, getPlainColour (firstTopRowEntry + i));
}

void GenericMidiAdaptor::sendAllPads (bool full)
{
    if (params.isEmpty())
        return;

    Bytes message;

    switch (deviceType)
    {
        case DeviceType::launchpadPro:
            message = header (modelPro, setRgbGrid);
            message.push_back (full ? 0 : 1);

            // These colours carry no LED number: position alone assigns them, so all 100 must be
            // sent in order.
            for (int led = 0; led < numLeds; ++led)
                appendColour (message, getPadColour (led));

            break;

        case DeviceType::launchpadProMk3:
            message = header (modelProMk3, lightLeds);

            for (int led = 1; led < numLeds; ++led)
                appendLed (message, { rgbLighting }, led, getPadColour (led));

            break;

        case DeviceType::launchpadMk2:
            message = header (modelMk2, setRgbLeds);
            appendGrid (message, {}, 104);
            break;

        case DeviceType::launchpadX:
            message = header (modelX, lightLeds);
            appendGrid (message, { rgbLighting }, firstTopRowEntry);
            break;

        case DeviceType::unsupported:
        case DeviceType::generic:
        case DeviceType::launchpadMini: return;
    }

    send (message);
}

void GenericMidiAdaptor::refreshPadColor (int pad)
{
    constexpr int topLeftLed = 81, padsPerRow = 8, ledsPerRow = 10;

    if (deviceType != DeviceType::launchpadMk2 && deviceType != DeviceType::launchpadPro)
        return;

    auto message = header (deviceType == DeviceType::launchpadMk2 ? modelMk2 : modelPro, setRgbLeds);
    // Pads count down from the top, LED numbers up from the bottom: pad 0 is LED 81, pad 10 is 81
    // + 2 - 10 = 73 and pad 63 is 18.
    appendLed (message, {}, topLeftLed + pad % padsPerRow - ledsPerRow * (pad / padsPerRow), juce::Colours::green);
    send (message);
}

void GenericMidiAdaptor::send (const Bytes& payload)
{
    if (auto* collector = midiOut.load())
        collector->addMessageToQueue (juce::MidiMessage::createSysExMessage (payload.data(), (int) payload.size())
                                          .withTimeStamp (juce::Time::getMillisecondCounterHiRes() / 1000.0));
}

void GenericMidiAdaptor::processMidiOutputs (juce::MidiBuffer& out, int numSamples)
{
    if (deviceType == DeviceType::generic)
        return;

    // Incoming messages are discarded even when no collector is linked.
    out.clear();

    if (auto* collector = midiOut.load(); collector != nullptr && numSamples > 0)
        collector->removeNextBlockOfMessages (out, numSamples);
}

} // namespace spinroll
