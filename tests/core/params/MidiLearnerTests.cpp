/*
 * Feeds MIDI messages to parameters and checks how they are learned, mapped, stored and cleared.
 * Learning has two halves: the audio thread picks up the message, and the message thread stores it
 * later. The tests therefore deliver messages or wait before they look at the stored map, and also
 * run a clear between the halves. The helpers at the top send messages to one parameter without a
 * host.
 */
#include "core/MySharedData.h"
#include "core/ProbeProcessor.h"
#include "support/AllocationCounter.h"
#include "support/AudioThreadScope.h"
#include "support/WindowRig.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll::test
{
namespace
{
// All messages sit at sample 0 and are handled in the order given, since the buffer keeps that
// order for equal times.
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

// Uses channel 2, while notes use channel 1. The first test relies on this when it sends the same
// controller number on channel 3.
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
        // Throws away the count from the warm-up, so that only allocations made while learning are
        // seen.
        host.takeAllocationCount();

        master.param (ProbeProcessor::depth).mapNextMidi();
        host.addMidi (controller (7, 100));
        host.addMidi (controller (7, 127), 10);
        host.renderSilence (0.02);

        EXPECT_EQ (host.takeAllocationCount(), 0);
        // The first message is learned and the second already moves the parameter: 127 of 127 is
        // the full 100.
        EXPECT_EQ (master.valueOf (ProbeProcessor::depth), 100.0f);
        // Storing follows on another thread, so the instance must not be destroyed before the
        // mapping has arrived.
        ASSERT_TRUE (waitUntil ([&] { return ! master.param (ProbeProcessor::depth).getDevices().isEmpty(); }));
    }

    ProbeProcessor master (true);
    TestHost host (master);
    host.addMidi (controller (7, 64));
    // Comes later in the block but on another channel. Were it obeyed, the value would be about
    // 0.8 and not 64 / 127 of 100, about 50.4.
    host.addMidi (juce::MidiMessage::controllerEvent (3, 7, 1), 5);
    host.renderSilence (0.02);
    EXPECT_NEAR (master.valueOf (ProbeProcessor::depth), 6400.0f / 127.0f, 1.0e-3f);
}

TEST (MidiLearner, AClearWinsOverALearningUnderWayAndTheAudioThreadNeverAllocates)
{
    const juce::SharedResourcePointer<MySharedData> notices; // gives the learning's notices their look
    MidiParam fader ("Fader");
    const juce::ValueTree settings ("settings");
    fader.loadMap (settings);

    // Cleared while learning, and cleared after learning but before the message thread stored what was learned.
    for (const bool learnFirst : { false, true })
    {
        SCOPED_TRACE (learnFirst);
        fader.mapNextMidi();

        if (learnFirst)
            send (fader, { controller (7, 100) });

        fader.clearMap();
        // This controller comes after the clear, so it must not be taken for the one that was
        // being learned.
        send (fader, { controller (8, 100) });
        // Runs what learning left for the message thread, which must not bring the cleared mapping
        // back.
        deliverMessages();

        EXPECT_FALSE (fader.isMappedToMidi());
        EXPECT_EQ (settings.getChild (0).getChild (0).getNumChildren(), 0);
    }

    // The message thread's side from another thread, so that it may fall between any two steps of the audio thread.
    std::atomic<bool> done { false };
    std::jthread clearing (
        [&]
        {
            for (int round = 0; round < 1000; ++round)
            {
                fader.mapNextMidi();
                std::this_thread::yield();
                fader.clearMap();
            }

            done = true;
        });

    // The buffers are filled before the counter exists, because filling them allocates.
    juce::MidiBuffer in, out;
    in.addEvent (controller (7, 100), 0);
    const AudioThreadScope audioThread;
    const AllocationCounter allocations;

    while (! done)
        fader.processMidi (in, out, {}, fader.getValue());

    EXPECT_EQ (allocations.getCount(), 0);
    clearing.join();
    // The last step of the other thread was a clear, so no mapping may remain, whatever the timing
    // was.
    EXPECT_FALSE (fader.isMappedToMidi());

    deliverMessages();

    // Learning may have opened several notices, and each search finds one, so this goes on until
    // none is left.
    while (auto* notice = findWindow<DisplayWindow>())
        delete notice;
}

TEST (MidiLearner, AFineControllerRefinesEveryCoarseStepUpwards)
{
    MidiParam fader ("Fader");
    // In MIDI, controller 33 is the fine partner of controller 1, 32 numbers above it.
    map (fader, controller (1, 0));
    map (fader, controller (33, 0));
    fader.setAsFineMessage (controller (33, 0), true);

    // Stops at 126, since at 127 the value is already at the top and has no step above it to
    // refine. For coarse 10 and fine 64 the result is (10 + 0.504) / 127, about 0.0827.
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
    // Note 60 at velocity 0 counts as a release. It must not flip the toggle a second time.
    send (button, { note (60, 90), note (60, 0) });
    EXPECT_TRUE (button.isOn());
    send (button, { note (60, 90), note (60, 0) });
    EXPECT_FALSE (button.isOn());

    button.makeSwitch (MidiParam::PressMode::momentary);
    // Note 61 is still held when 60 is released, so the switch has to stay on.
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

    // Controller 7 is mapped twice, which leaves two different mappings. The later one comes
    // first, so 5 is found at index 1.
    for (const auto number : { 5, 7, 7 })
        map (first, controller (number, 100));

    second.loadSettings (settings);
    ASSERT_EQ (second.getNumMappings(), 2);
    EXPECT_EQ (second.getMapping (1)->message.getControllerNumber(), 5);

    const auto entry =
        settings.getChildWithName ("Fader").getChildWithName ("Fader").getChildWithName ("midiMap").getChild (0);
    EXPECT_EQ (entry["type"], "Control");
    // Despite its name, the property holds the controller value as it came, 0 to 127.
    EXPECT_EQ ((int) entry["midiValueNormalized"], 100);

    second.clearMap();
    // The entry's handle keeps the node alive, so its missing parent shows that it was taken out
    // of the settings that both parameters use.
    EXPECT_FALSE (entry.getParent().isValid());
}

} // namespace spinroll::test
