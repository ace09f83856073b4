/*
 * Turns the platter's MIDI into speeds queued on a JogSpeed, and toggles the play lights through a
 * deferred call. A speed takes two messages: readCoarse() stores a step and extends the gap since
 * the last coarse message, then readFine() works out the speed from both and clears them, so the
 * coarse one has to come first. The gap runs on across blocks, and once it is long, blocks without
 * platter messages slow the jog down.
 */
#include "turntable/HerculesT7.h"

namespace spinroll
{
namespace
{
constexpr int playNote = 7, secondLedNote = 127, fullVelocity = 127;
constexpr int firstDeckChannel = 2, jogChannel = 3, coarseController = 9;

constexpr int coarsePositions = 128, largestPlainDifference = 100, largestCoarseStep = 9;
constexpr int finePositions = 16383, fineStepsPerCoarse = 2109;
constexpr float speedPerFineStep = 0.00047415838f;
constexpr float fastestSpeed = 24.0f;
constexpr float steadyGapTolerance = 0.2f;

constexpr int stoppedAfterSamples = 4000, longestGap = 1 << 30;
constexpr float slowingPerBlock = 0.75f, standstill = 0.001f;
} // namespace

void HerculesT7::openLedOutput()
{
    for (const auto& device : juce::MidiOutput::getAvailableDevices())
        if (device.name.equalsIgnoreCase ("DJControl Inpulse T7"))
            ledOutput = juce::MidiOutput::openDevice (device.identifier);
}

bool HerculesT7::process (const juce::MidiBuffer& midi, int numSamples, float sampleRate, JogSpeed& jog)
{
    auto coarseTime = 0;
    auto hasMoved = false;

    for (const auto event : midi)
    {
        if (event.numBytes != 3)
            continue;

        const auto message = event.getMessage();
        const auto channel = message.getChannel();

        if (message.isNoteOn() && message.getNoteNumber() == playNote && message.getVelocity() == fullVelocity
            && (channel == firstDeckChannel || channel == jogChannel))
        {
            playPauseDeck (! playLedState, channel - 1);
        }
        else if (channel == jogChannel && message.isControllerOfType (coarseController))
        {
            readCoarse (message.getControllerValue(), event.samplePosition - coarseTime);
            coarseTime = event.samplePosition;
            hasMoved = true;
        }
        else if (channel == jogChannel && message.isPitchWheel())
        {
            if (const auto speed = readFine (message.getPitchWheelValue(), sampleRate, jog))
                jog.queue (coarseTime, *speed);

            hasMoved = true;
        }
    }

    // From a speed of 1 the targets run 0.75, 0.5625 and so on; the 25th falls below 0.001 and
    // becomes exactly 0, which ends the slowing.
    if (! hasMoved && jogGap > stoppedAfterSamples && jog.getTarget() != 0.0f)
    {
        const auto slower = jog.getTarget() * slowingPerBlock;
        jog.queue (numSamples - 1, std::abs (slower) < standstill ? 0.0f : slower);
    }

    // With a coarse message at sample 100 of 512, 412 samples carry over, and one at sample 60 of
    // the next block makes the gap 472.
    addToGap (numSamples - coarseTime);
    return hasMoved;
}

void HerculesT7::addToGap (int numSamples) noexcept
{
    jogGap = std::min (jogGap + numSamples, longestGap);
}

void HerculesT7::readCoarse (int position, int samplesSinceLast) noexcept
{
    auto step = position - std::exchange (lastPosition, position);

    // A difference this large means that the position passed its end: 126 to 1 is -125, which
    // becomes 3.
    if (std::abs (step) > largestPlainDifference)
        step += step < 0 ? coarsePositions : -coarsePositions;

    // A larger step is not believed and leaves coarseDelta as it was, which is 0 after a fine
    // reading.
    if (std::abs (step) <= largestCoarseStep)
        coarseDelta = step;

    addToGap (samplesSinceLast);
}

std::optional<float> HerculesT7::readFine (int position, float sampleRate, const JogSpeed& jog) noexcept
{
    // The remainder carries the fine position past its end: 16000 to 200 gives 583. A coarse delta
    // of 3 adds 2 * 2109, which makes 4801.
    const auto steps = (position - std::exchange (lastFine, position) + finePositions) % finePositions
                       + std::max (0, std::abs (coarseDelta) - 1) * fineStepsPerCoarse;
    auto speed = (float) (coarseDelta < 0 ? -steps : steps) * speedPerFineStep;
    auto gapRatio = 1.0f;

    if (jogGap >= 1)
    {
        if (const auto gapMs = (float) jogGap / (sampleRate / 1000.0f); gapMs > 0.5f)
            speed /= gapMs * gapMs;

        if (previousGap != 0)
            gapRatio = (float) jogGap / (float) previousGap;

        previousGap = std::exchange (jogGap, 0);
    }

    if (previousCoarse != 0)
        speed /= std::max (1.0f, (float) coarseDelta / (float) previousCoarse);

    // One odd interval is put down to the transport of the message, and the speed before it is kept.
    stable = ! (stable && std::abs (gapRatio - 1.0f) > steadyGapTolerance);

    // The flag turns true again at the next reading whatever its gap, so two readings in a row are
    // never replaced.
    if (! stable)
        speed = jog.getLatest();

    previousCoarse = std::exchange (coarseDelta, 0);
    // Beyond the fastest speed process() queues nothing, and the jog keeps the target it has.
    return std::abs (speed) <= fastestSpeed ? std::optional (speed) : std::nullopt;
}

void HerculesT7::playPauseDeck (bool on, int button) noexcept
{
    playLedState = on;
    ledButton = button;

    // sendLedState() uses ledOutput unchecked, so it must not be triggered without one.
    if (ledOutput != nullptr)
        ledChanged.trigger();
}

void HerculesT7::sendLedState()
{
    const auto velocity = (juce::uint8) (playLedState ? fullVelocity : 0);
    juce::MidiBuffer messages;
    messages.addEvent (juce::MidiMessage::noteOn (ledButton + 1, playNote, velocity), 2);
    messages.addEvent (juce::MidiMessage::noteOn (ledButton + 1, secondLedNote, velocity), 4);
    ledOutput->sendBlockOfMessagesNow (messages);
}
} // namespace spinroll
