#include "core/ProbeProcessor.h"

namespace spinroll::test
{
namespace
{
void send (MidiParam& parameter, std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer in, out;

    for (const auto& message : messages)
        in.addEvent (message, 0);

    parameter.processMidi (in, out, {}, parameter.getValue());
}

void map (MidiParam& parameter, const juce::MidiMessage& message)
{
    parameter.mapMidiCommand ({ message, juce::String() });
}

juce::MidiMessage controller (int number, int value)
{
    return juce::MidiMessage::controllerEvent (2, number, value);
}

juce::MidiMessage note (int number, int velocity)
{
    return juce::MidiMessage::noteOn (1, number, (juce::uint8) velocity);
}
} // namespace

TEST (MidiLearner, LearnsOnTheAudioThreadWithoutAllocatingAndTheMapOutlivesTheInstance)
{
    {
        ProbeProcessor master (true);
        TestHost host (master);
        host.renderSilence (0.1);
        host.takeAllocationCount();

        master.param (ProbeProcessor::depth).mapNextMidi();
        host.addMidi (controller (7, 100));
        host.addMidi (controller (7, 127), 10);
        host.renderSilence (0.02);

        EXPECT_EQ (host.takeAllocationCount(), 0);
        EXPECT_EQ (master.valueOf (ProbeProcessor::depth), 100.0f);
        ASSERT_TRUE (waitUntil ([&] { return ! master.param (ProbeProcessor::depth).getDevices().isEmpty(); }));
    }

    ProbeProcessor master (true);
    TestHost host (master);
    host.addMidi (controller (7, 64));
    host.addMidi (juce::MidiMessage::controllerEvent (3, 7, 1), 5);
    host.renderSilence (0.02);
    EXPECT_NEAR (master.valueOf (ProbeProcessor::depth), 6400.0f / 127.0f, 1.0e-3f);
}

TEST (MidiLearner, AFineControllerRefinesEveryCoarseStepUpwards)
{
    MidiParam fader ("Fader");
    map (fader, controller (1, 0));
    map (fader, controller (33, 0));
    fader.setAsFineMessage (controller (33, 0), true);

    for (int coarse = 0; coarse < 127; ++coarse)
    {
        send (fader, { controller (1, coarse) });
        send (fader, { controller (33, 64) });
        EXPECT_NEAR (fader.getParamValue(), ((float) coarse + 64.0f / 127.0f) / 127.0f, 1.0e-6f) << coarse;
    }
}

TEST (MidiLearner, AToggleFlipsOnPressesAndAMomentarySwitchWaitsForTheLastRelease)
{
    MidiParam button ("Button");
    map (button, note (60, 127));
    map (button, note (61, 127));

    button.makeSwitch (MidiParam::PressMode::toggle);
    send (button, { note (60, 90), note (60, 0) });
    EXPECT_TRUE (button.isOn());
    send (button, { note (60, 90), note (60, 0) });
    EXPECT_FALSE (button.isOn());

    button.makeSwitch (MidiParam::PressMode::momentary);
    send (button, { note (60, 127), note (61, 127), note (60, 0) });
    EXPECT_TRUE (button.isOn());
    send (button, { juce::MidiMessage::noteOff (1, 61) });
    EXPECT_FALSE (button.isOn());
}

TEST (MidiLearner, ADuplicateInTheStoredMapCostsNoOlderMapping)
{
    juce::ValueTree settings ("settings");
    MidiParam first ("Fader"), second ("Fader");
    first.loadSettings (settings);

    for (const auto number : { 5, 7, 7 })
        map (first, controller (number, 100));

    second.loadSettings (settings);
    ASSERT_EQ (second.getNumMappings(), 2);
    EXPECT_EQ (second.getMapping (1)->message.getControllerNumber(), 5);

    const auto entry =
        settings.getChildWithName ("Fader").getChildWithName ("Fader").getChildWithName ("midiMap").getChild (0);
    EXPECT_EQ (entry["type"], "Control");
    EXPECT_EQ ((int) entry["midiValueNormalized"], 100);

    second.clearMap();
    EXPECT_FALSE (entry.getParent().isValid());
}

} // namespace spinroll::test
