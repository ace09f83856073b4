/*
 * Turns jog wheel messages into a speed offset for every sample of a block. processMidi handles a
 * pending learn and a change of mode, lets the active mode's handler queue speeds in the jog, and
 * then has buildFreqArray render, filter and shift them into speedOffsets. Other threads pass in
 * the mode, the filter switch and learn requests through atomics, while the jog and its timing
 * belong to the audio thread. A learned tick goes back through learnedTick, and finishLearn maps
 * it.
 */
#include "turntable/TurntableMidiAdaptor.h"

#include "turntable/Turntable.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
constexpr juce::uint32 learnTimeoutMs = 5000;
constexpr int mostTicksPerMessage = 10;
constexpr double fastestTickSpeed = 128.0;
constexpr double tickSilenceSeconds = 0.05;
// Steps 500 samples apart mean speed 1, and steps 250 apart mean speed 2.
constexpr double samplesPerPositionStep = 500.0;
constexpr int numPositions = 128;

const juce::Identifier settingsType { "TT_MIDIAdaptor" }, deviceKey { "preferredDevice" }, modeKey { "midiTouchMode" },
    controlFilterKey { "useControl" };

/** The two usual codings of a relative controller are an offset of 64 and two's complement. */
struct TickCoding
{
    bool isForward;
    int lowest, highest, singleTick;
};

// Learning stores a row's singleTick in place of the value seen: 67 learned forwards becomes 65,
// so that a later 67 counts as three ticks. Rows of one direction must not overlap, or the later
// one would win.
constexpr TickCoding tickCodings[] {
    { true, 65, 75, 65 },
    { true, 0, 10, 1 },
    { false, 53, 63, 63 },
    { false, 117, 127, 127 },
};

/** Leaves out System Exclusive, whose copy would allocate. */
template <typename Handler>
void forEachShortMessage (const juce::MidiBuffer& midi, Handler&& handle)
{
    for (const auto event : midi)
        if (event.numBytes <= 3)
            handle (event.getMessage(), event.samplePosition);
}

int getSevenBitValue (const juce::MidiMessage& message) noexcept
{
    // A message that is neither a controller nor a note gives 0, as JUCE's getVelocity does for
    // it.
    return message.isController() ? message.getControllerValue() : message.getVelocity();
}

/** How many ticks a controller's value stands for, counting from the learned one upwards or downwards; else 0. */
int countCodedTicks (const MidiParam& tickParam, const juce::MidiMessage& message, int direction)
{
    const auto mapping = tickParam.getMapping (0);

    if (! mapping || ! mapping->message.isController() || ! mapping->isEqualTo (message, false))
        return 0;

    // Differences from 0 to 9 give 1 to 10 ticks. Backwards the sign is turned: with 63 learned,
    // 61 gives 2 and so three ticks.
    const auto extra = direction * (message.getControllerValue() - mapping->message.getControllerValue());
    return juce::isPositiveAndBelow (extra, mostTicksPerMessage) ? extra + 1 : 0;
}
} // namespace

TurntableMidiAdaptor::TurntableMidiAdaptor (Turntable& owner) : deck (owner)
{
    freq.setSaveMode (MidiParam::SaveMode::settingsOnly);
    bandwidth.setSaveMode (MidiParam::SaveMode::settingsOnly);

    // Reads deck.shared, so the deck must have constructed that member before this object.
    if (deck.shared->isUserAdmin())
        t7.openLedOutput();
}

void TurntableMidiAdaptor::prepareToPlay (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    jog.prepare (sampleRate);
    directInput.prepare (sampleRate);
    // Lets the resize in buildFreqArray do without allocating for blocks up to this size.
    speedOffsets.reserve ((size_t) blockSize);
    // Forces a new filter design, since 0 Hz lies below the range of freq. The sample rate may
    // have changed, and rebuildControlFilter compares only the two parameters.
    filterSettings = {};
}

void TurntableMidiAdaptor::processMidi (const juce::MidiBuffer& midi, int numSamples)
{
    if (learning != Learn::nothing)
        processMidiLearn (midi);

    // Reads the atomic once, so the whole block runs in one mode even if another thread changes it
    // meanwhile.
    followModeChange (midiTouchMode);

    switch (activeMode)
    {
        case noJog: return;
        case tickJog: process_GenericVelocity (midi, numSamples); break;
        case positionJog: process_GenericPosition (midi, numSamples); break;
        case herculesT7: process_Hercules_T7 (midi, numSamples); break;
        default: break;
    }

    // A jog that has come back to the base speed stays there whatever the friction, which is not worth converting.
    if (! deck.isScratching() && ! jog.hasEvents())
    {
        const auto target = jog.getTarget(), base = deck.getBaseSpeed();
        // Pulls a released jog towards the base speed, block by block: from speed 3 with base 1, a
        // friction of 0.25 queues 2.5, one millisecond into the block.
        jog.queue (sampleRate / 1000.0,
                   target == base ? base
                                  : std::lerp (target, base, deck.param (DeckParam::friction).getParamValueProp()));
    }

    buildFreqArray (numSamples);
}

void TurntableMidiAdaptor::followModeChange (int mode)
{
    if (std::exchange (activeMode, mode) == mode)
        return;

    // Drops what the old mode left behind, so that the new one neither plays its queued speeds nor
    // measures a step from its last position.
    deck.setMidiScratching (false);
    jog.dropEvents();
    t7.forgetPosition();
    lastPosition = 0;
    platterHasSpoken = false;
}

void TurntableMidiAdaptor::rebuildControlFilter() noexcept
{
    const std::pair settings (freq.getParamValue(), bandwidth.getParamValue() / 100.0f);

    // Designs only after a change. The last argument falls from 0.707 at a bandwidth of 0 to 0.141
    // at 100; a bandwidth of 75 gives 0.283.
    if (std::exchange (filterSettings, settings) != settings)
        controlFilter.design (sampleRate, settings.first, std::sqrt (0.5) * (1.0 - 0.8 * settings.second));
}

void TurntableMidiAdaptor::buildFreqArray (int numSamples)
{
    speedOffsets.resize ((size_t) numSamples);
    const auto held = jog.renderHeld (speedOffsets.size());

    if (! held)
        jog.render (speedOffsets);

    rebuildControlFilter();
    const bool filters = useControl;

    // A jog that holds one speed through a filter settled on it gives one offset: the sum that the steps below would
    // give at every sample, worked out once.
    if (held && (! filters || controlFilter.isSettledOn (*held)))
    {
        std::ranges::fill (speedOffsets, (filters ? controlFilter.getOutput() : *held) + -deck.getBaseSpeed());
        return;
    }

    // The speed is steady but the filter has not settled on it, so the filter still needs a full
    // block of input.
    if (held)
        std::ranges::fill (speedOffsets, *held);

    if (filters)
        controlFilter.process (speedOffsets);

    // Subtracted after the filter, which therefore works on the speed itself: 1.5 at a base speed
    // of 1 leaves 0.5.
    juce::FloatVectorOperations::add (speedOffsets.data(), -deck.getBaseSpeed(), numSamples);
}

bool TurntableMidiAdaptor::isTouchMessage (const juce::MidiMessage& message, bool compareAllBytes) const
{
    return deck.param (DeckParam::touch).isMappedTo (message, {}, compareAllBytes, false);
}

void TurntableMidiAdaptor::process_GenericVelocity (const juce::MidiBuffer& midi, int numSamples)
{
    // Moves the last tick's time into this block's count: a tick at 500 of a 512-sample block
    // becomes -12, so one at 100 now follows it by 112 samples.
    lastEventTime -= numSamples;

    // Releasing the touch does not let go of the deck at once; that happens here, when its speed
    // is back near the base.
    if (deck.isMidiScratching() && ! deck.isScratching() && deck.isPlayingNearBaseSpeed())
        deck.setMidiScratching (false);

    forEachShortMessage (midi,
                         [this] (const juce::MidiMessage& message, int time)
                         {
                             if (! isTouchMessage (message, true))
                                 return takeTicks (countTicks (message), time);

                             // A note-off can carry a velocity above 0, so it is tested by itself.
                             // A value of 0 is a release too.
                             const auto isPressed = ! message.isNoteOff() && getSevenBitValue (message) > 0;
                             deck.param (DeckParam::touch).setValue (isPressed ? 1.0f : 0.0f);

                             if (isPressed)
                                 deck.setMidiScratching (true);
                         });

    // Tested after the block's messages, and in blocks that carry other MIDI too: a clock or a knob would otherwise
    // keep a hand that holds the jog still turning the deck.
    const auto isHeldStill = lastEventTime <= -sampleRate * tickSilenceSeconds && deck.isScratching();

    // At 44100 Hz this takes 2205 samples without a tick. The test of the target keeps the stop
    // from being queued again in later blocks.
    if (isHeldStill && deck.isMidiScratching() && jog.getTarget() != 0.0f)
    {
        jog.setTarget (0.0f);
        jog.queue (numSamples / 2, 0.0f);
    }
}

int TurntableMidiAdaptor::countTicks (const juce::MidiMessage& message) const
{
    auto& forward = deck.param (DeckParam::tickForward);
    auto& back = deck.param (DeckParam::tickBack);

    // An exact match is one tick and goes first. Otherwise the distance from the learned value
    // counts: with 65 and 63 learned on one controller, 66 gives 2 and 62 gives -2.
    if (forward.isMappedTo (message, {}, true, false))
        return 1;

    if (back.isMappedTo (message, {}, true, false))
        return -1;

    const auto forwardTicks = countCodedTicks (forward, message, 1);
    return forwardTicks != 0 ? forwardTicks : -countCodedTicks (back, message, -1);
}

void TurntableMidiAdaptor::takeTicks (int ticks, int time)
{
    if (ticks == 0)
        return;

    deck.param (DeckParam::tickForward).updateValue (ticks > 0 ? 1.0f : 0.0f, true);
    deck.param (DeckParam::tickBack).updateValue (ticks < 0 ? 1.0f : 0.0f, true);

    // The number of samples between ticks that means speed 1. At half sensitivity it is 135, so
    // one tick after 270 samples gives 0.5.
    const auto samplesPerTick = juce::jmap (deck.param (DeckParam::sensitivity).getParamValueProp(), 10.0f, 260.0f);
    const auto gap = time - lastEventTime;

    // Ticks on the same sample would divide by zero, and ones too close would give a wild speed.
    // Either is dropped without moving lastEventTime, so the next gap still starts at the last
    // accepted tick.
    if (gap <= 0.0 || samplesPerTick / gap > fastestTickSpeed)
        return;

    const auto speed = (float) (ticks * (double) samplesPerTick / gap);
    jog.queue (time, speed);
    jog.setTarget (speed);
    lastEventTime = time;
}

void TurntableMidiAdaptor::process_GenericPosition (const juce::MidiBuffer& midi, int numSamples)
{
    forEachShortMessage (midi,
                         [this] (const juce::MidiMessage& message, int time)
                         {
                             if (! isTouchMessage (message, false))
                                 return;

                             platterHasSpoken = true;

                             const auto position = getSevenBitValue (message);
                             // Wraps round the 7-bit range: 127 to 0 gives 1, a step forwards, and
                             // 0 to 127 gives 127, a step back.
                             const auto step =
                                 (position - std::exchange (lastPosition, position) + numPositions) % numPositions;
                             const auto gap = positionCarry + time;

                             // Repeats and jumps give no speed, but lastPosition has already
                             // followed them, so the next single step is recognised.
                             if ((step != 1 && step != numPositions - 1) || gap <= 0.0)
                                 return;

                             const auto speed = (float) ((step == 1 ? 1.0 : -1.0) * samplesPerPositionStep / gap);
                             jog.queue (time, speed);
                             jog.setTarget (speed);
                             // With the block's length added below, this is the time since the
                             // step: one at 400 of 512 leaves 112, and the next at 38 has a gap of
                             // 150.
                             positionCarry = -time;
                         });

    positionCarry += numSamples;

    if (platterHasSpoken)
        deck.setMidiScratching (true);
}

// The call to process stands left of the || so that it runs in every block; the other way round, a
// set flag would skip it.
void TurntableMidiAdaptor::process_Hercules_T7 (const juce::MidiBuffer& midi, int numSamples)
{
    // The platter is the record from its first word on, and until another kind is chosen. A DJ chooses it before
    // plugging it in, and until then the deck plays on.
    platterHasSpoken = t7.process (midi, numSamples, (float) sampleRate, jog) || platterHasSpoken;

    if (platterHasSpoken)
    {
        deck.setMidiScratching (true);
        deck.param (DeckParam::touch).setParamValue (1.0f);
    }
}

void TurntableMidiAdaptor::buildTestSignal (int numSamples)
{
    constexpr int samplesPerEvent = 20;
    constexpr double periodMs = 100.0;
    deck.param (DeckParam::touch).setParamValue (1.0f);

    // The clock runs on from block to block, so the sine continues without a jump.
    for (int i = 0; i < numSamples; ++i, testClockMs += 1000.0 / sampleRate)
        if (i % samplesPerEvent == 0)
            jog.queue (i, (float) std::sin (juce::MathConstants<double>::twoPi * testClockMs / periodMs));
}

void TurntableMidiAdaptor::startJogLearn (Learn direction) noexcept
{
    // Set before learning, which the audio thread tests first; in the other order it could time
    // out against an old start.
    learnStartMs = juce::Time::getMillisecondCounter();
    learning = direction;
}

void TurntableMidiAdaptor::processMidiLearn (const juce::MidiBuffer& midi)
{
    const auto isForward = learning == Learn::forward;
    const juce::uint32 startMs = learnStartMs;
    LearnedTick tick {};

    forEachShortMessage (midi,
                         [&] (const juce::MidiMessage& message, int)
                         {
                             // Passes over the touch control, whose values could look like ticks.
                             if (! message.isController() || isTouchMessage (message, false))
                                 return;

                             const auto value = message.getControllerValue();

                             for (const auto& coding : tickCodings)
                                 if (coding.isForward == isForward && coding.lowest <= value && value <= coding.highest)
                                     tick = { (juce::uint8) message.getChannel(),
                                              (juce::uint8) message.getControllerNumber(),
                                              (juce::uint8) coding.singleTick, isForward };
                         });

    // MIDI channels start at 1, so 0 can mean that nothing came. The unsigned subtraction stays
    // right when the millisecond counter wraps.
    if (tick.channel != 0 || juce::Time::getMillisecondCounter() - startMs > learnTimeoutMs)
    {
        learning = Learn::nothing;
        // Must be stored before the trigger, since finishLearn reads it.
        learnedTick = tick;
        learnEnded.trigger();
    }
}

void TurntableMidiAdaptor::finishLearn()
{
    const auto tick = learnedTick.load();

    if (tick.channel == 0)
        return displayMessageWindow ("No Messages Recieved - Try Again");

    const auto message = juce::MidiMessage::controllerEvent (tick.channel, tick.controller, tick.value);
    auto& tickParam = deck.param (tick.isForward ? DeckParam::tickForward : DeckParam::tickBack);
    // Leaves the new command as the first mapping, the one countCodedTicks reads.
    tickParam.clearMap();
    tickParam.mapMidiCommand ({ message, juce::String() });
    displayMessageWindow ("Success, mapped " + message.getDescription());
}

void TurntableMidiAdaptor::loadSettings (juce::ValueTree deckSettings)
{
    const auto own = deckSettings.getOrCreateChildWithName (settingsType, nullptr);
    listenToDevice (own.getProperty (deviceKey, DirectMidiInput::defaultChoice));
    setJogMode (own.getProperty (modeKey, (int) tickJog));
    setUsesControlFilter (own.getProperty (controlFilterKey, true));
    // These two use the deck's tree and not the child, and saveSettings must do the same.
    freq.loadSettings (deckSettings);
    bandwidth.loadSettings (deckSettings);
}

void TurntableMidiAdaptor::saveSettings (juce::ValueTree deckSettings)
{
    deckSettings.getOrCreateChildWithName (settingsType, nullptr)
        .setProperty (deviceKey, getPreferredDevice(), nullptr)
        .setProperty (modeKey, getJogMode(), nullptr)
        .setProperty (controlFilterKey, usesControlFilter(), nullptr);

    freq.saveSettings (deckSettings);
    bandwidth.saveSettings (deckSettings);
}
} // namespace spinroll
