/*
 * Plays a known signal into a deck, scratches it by mouse, MIDI platter or timecode, and judges
 * the speed by the pitch of what comes out as well as by the deck's own figure. The fixture
 * records a tone first, since a scratch plays what is already in the ring. The speeds then run
 * backwards before they run faster than the input, so that there is a lag to catch up on. The
 * speed ramp and the recording stream are also tested by themselves, without a deck.
 */
#include "turntable/Instrument.h"
#include "turntable/JogSpeed.h"
#include "turntable/TurntableMidiAdaptor.h"
#include "turntable/VinylAdaptor.h"

namespace spinroll::test
{
namespace
{
using Message = juce::MidiMessage;

constexpr double toneHz = 400.0;

/** The instrument with two seconds of a live tone behind it. */
struct Scratch : testing::Test
{
    // The lag behind the live input changes by (1 - speed) times half a second in a call of
    // expectSpeed. The speeds -2, -0.5, 1.5 and 0.75 make it 1.5, 2.25, 2 and 2.125 seconds, which
    // the tone recorded here and during the calls covers.
    Scratch() { rig.host.render (sine (toneHz, 2.0)); }

    /** Half a second of scratching must come out at the speed's pitch, at full level and without a click. */
    void expectSpeed (double speed)
    {
        SCOPED_TRACE (speed);
        // Taken and dropped, so that the check after the render counts the allocations of that
        // render alone.
        rig.host.takeAllocationCount();
        const auto out = rig.host.render (sine (toneHz, 0.5));
        EXPECT_EQ (rig.host.takeAllocationCount(), 0);
        EXPECT_NEAR (rig.deck.getLastSpeed(), speed, 0.005);
        // Backwards and forwards give the same pitch, hence the absolute value; the check above
        // tells the direction. The first 0.2 seconds are left out because the speed may still be
        // changing there.
        EXPECT_NEAR (pitchBetween (out, 0.2, 0.5), toneHz * std::abs (speed), 2.0);
        EXPECT_NEAR (rms (slice (out, 0.2, 0.5)), 0.5 / std::sqrt (2.0), 0.01);
        // One bound serves the slower speeds too: 800 Hz, the tone at double speed, has steps of
        // 0.5 * 2 pi * 800 / 48000 = 0.052, so a step of 0.068 or more counts as a click. The
        // change of speed at the start is included.
        EXPECT_LT (largestStep (out), 1.3 * stepOfSine (toneHz * 2.0, 0.5));
    }

    void repeatForHalfASecond (int gap, const std::function<void (int time)>& send)
    {
        // A message falls on the last sample of its gap: a gap of 120 gives 119, 239 and so on up
        // to 23999, which is 200 messages in half a second. The next series therefore begins one
        // full gap after this one ends.
        for (int time = gap - 1; time < toSamples (0.5); time += gap)
            send (time);
    }

    // Must stay above the adaptor, whose reference is taken from this rig's deck.
    Instrument rig;
    TurntableMidiAdaptor& adaptor = rig.deck.getMidiAdaptor();
};
} // namespace

TEST (JogSpeed, HoldsItsSpeedThroughChangesThatAskForItAndRampsFromTheSampleOfOneThatDoesNot)
{
    constexpr double rate = 48000.0;
    constexpr float rampStep = 1.0f / 240.0f; // a speed of 1 more or less in 5 ms
    JogSpeed jog;
    jog.prepare (rate);
    jog.setTarget (1.0f);
    std::vector<float> block (64);

    const auto render = [&]
    {
        jog.render (block);
        return block;
    };

    // Eight blocks are 512 samples, more than the 240 of a ramp, so the speed has arrived at
    // exactly 1.
    for (int i = 0; i < 8; ++i)
        render();

    ASSERT_EQ (block.back(), 1.0f);
    const std::vector held (64, 1.0f);

    for (int i = 0; i < 4; ++i)
    {
        jog.queue (48.0, 1.0f);
        EXPECT_EQ (render(), held);
        EXPECT_FALSE (jog.hasEvents()) << "each block takes the change that it holds";
    }

    // Asked for the one speed of a block that holds it, the jog takes the block's changes as a render would; a block
    // that would ramp is left to be rendered.
    jog.queue (48.0, 1.0f);
    // Sample 70 lies beyond this block of 64, so the change stays queued and falls due at sample 6
    // of the next block.
    jog.queue (70.0, 1.0f);
    EXPECT_EQ (jog.renderHeld (64), 1.0f);
    ASSERT_TRUE (jog.hasEvents());
    EXPECT_EQ (jog.getLatest(), 1.0f);
    EXPECT_EQ (render(), held) << "the change left for the next block is taken there";
    EXPECT_FALSE (jog.hasEvents());
    jog.queue (10.0, 2.0f);
    EXPECT_EQ (jog.renderHeld (64), std::nullopt);
    EXPECT_TRUE (jog.hasEvents());
    // Sample 10 already has the first step of the ramp, so sample 11 has two.
    EXPECT_NEAR (render()[11], 1.0f + 2.0f * rampStep, 1.0e-6f);
    jog.setTarget (1.0f);

    for (int i = 0; i < 8; ++i)
        render();

    struct Case
    {
        std::vector<double> times;
        // Counted from the start of the first block. Four changes at 0 take samples 0 to 3, so the
        // last one moves the speed at 3. A change at 62.5 waits for 63, which pushes the one at 63
        // on to 64, the first sample of the second block.
        int firstMovedSample;
        int blocks;
    };

    // The last change asks for 2; each change waits for its own sample and comes after the one before it.
    for (const auto& [times, firstMovedSample, blocks] :
         { Case { { 10.0 }, 10, 1 }, Case { { 0.0, 0.0, 0.0, 0.0 }, 3, 1 }, Case { { 0.0, -5.0, 70.0 }, 70, 2 },
           Case { { 62.5, 63.0 }, 64, 2 } })
    {
        SCOPED_TRACE (firstMovedSample);

        for (size_t i = 0; i < times.size(); ++i)
            jog.queue (times[i], i + 1 < times.size() ? 1.0f : 2.0f);

        std::vector<float> speeds;

        // The comma renders before the insertion reads anything. The block keeps its size, so its
        // begin iterator stays valid whichever argument is evaluated first.
        for (int i = 0; i < blocks; ++i)
            speeds.insert (speeds.end(), block.begin(), (render(), block.end()));

        for (int i = 0; i < firstMovedSample; ++i)
            ASSERT_EQ (speeds[(size_t) i], 1.0f) << i;

        EXPECT_NEAR (speeds[(size_t) firstMovedSample], 1.0f + rampStep, 1.0e-6f);
        EXPECT_NEAR (speeds[(size_t) firstMovedSample + 1], 1.0f + 2.0f * rampStep, 1.0e-6f);
        EXPECT_FALSE (jog.hasEvents());

        // Ramps back to 1, as the next case expects to start from a held speed of 1.
        jog.setTarget (1.0f);

        for (int i = 0; i < 8; ++i)
            render();
    }
}

// A platter's flood in one long block, turning back halfway: the room set aside for changes is no limit.
TEST (JogSpeed, FollowsEveryChangeOfAFloodInOneBlockToTheLast)
{
    constexpr int numChanges = 4000, samplesApart = 4, rampSamples = 240; // 5 ms at 48 kHz
    constexpr int turnsBackAt = numChanges / 2 * samplesApart;
    JogSpeed jog;
    jog.prepare (48000.0);

    for (int change = 0; change < numChanges; ++change)
        jog.queue (change * samplesApart, change * samplesApart < turnsBackAt ? 1.0f : -1.0f);

    std::vector<float> speeds (numChanges * samplesApart);
    jog.render (speeds);

    EXPECT_EQ (speeds[turnsBackAt - 1], 1.0f);
    // From 1 to -1 takes the same 240 samples as a ramp over half that distance. The changes that
    // follow every 4 samples ask for -1 again and must not restart the ramp, or it would not have
    // arrived by sample 8240.
    EXPECT_EQ (speeds[turnsBackAt + rampSamples], -1.0f);
    EXPECT_EQ (speeds.back(), -1.0f);
    EXPECT_FALSE (jog.hasEvents());
}

TEST_F (Scratch, ByMouse)
{
    rig.deck.setMouseScratching (true);

    for (const auto speed : { -2.0f, -0.5f, 1.5f, 0.75f })
    {
        // The deck turns at half the figure that the mouse gives: -4 has to come out as -2.
        rig.deck.setMouseScratch (2.0f * speed);
        expectSpeed (speed);
    }
}

TEST_F (Scratch, ByTickJogInBothCodings)
{
    rig.deck.param (DeckParam::sensitivity).updateValue (0.44f, true); // a tick every 120 samples is normal speed
    mapTo (rig.deck.param (DeckParam::touch), Message::noteOn (1, 50, 1.0f));
    mapTo (rig.deck.param (DeckParam::tickForward), Message::controllerEvent (1, 20, 65));
    mapTo (rig.deck.param (DeckParam::tickBack), Message::controllerEvent (1, 20, 127));
    rig.host.addMidi (Message::noteOn (1, 50, 1.0f));

    // The speed is ticks * 120 / gap. 65 is one tick forward and 67 three; 127 is one back and 126
    // two. So 67 every 240 samples gives 3 * 120 / 240 = 1.5, and 126 every 120 gives -2.
    for (const auto& [value, gap, speed] : { std::tuple (126, 120, -2.0), std::tuple (127, 240, -0.5),
                                             std::tuple (67, 240, 1.5), std::tuple (65, 160, 0.75) })
    {
        repeatForHalfASecond (gap,
                              [&] (int time) { rig.host.addMidi (Message::controllerEvent (1, 20, value), time); });
        expectSpeed (speed);
    }

    // Clock messages arrive while the platter is touched but not turned; they must not pass for
    // ticks.
    repeatForHalfASecond (480, [&] (int time) { rig.host.addMidi (Message::midiClock(), time); });
    rig.host.renderSilence (0.5);
    EXPECT_NEAR (rig.deck.getLastSpeed(), 0.0, 0.001) << "a held platter stands still";

    rig.host.addMidi (Message::noteOff (1, 50));
    rig.host.renderSilence (0.5);
    EXPECT_FALSE (rig.deck.isMidiScratching());
    EXPECT_NEAR (rig.deck.getLastSpeed(), 1.0, 0.001);
}

TEST_F (Scratch, ChoosingAPlatterKindTouchesNothingUntilItsPlatterSpeaks)
{
    using Adaptor = TurntableMidiAdaptor;

    for (const auto kind : { Adaptor::noJog, Adaptor::tickJog, Adaptor::positionJog, Adaptor::herculesT7 })
    {
        SCOPED_TRACE (kind);
        adaptor.setJogMode (kind);
        const auto heard = rig.host.render (constant (0.5f, 0.3));

        EXPECT_FALSE (rig.deck.isScratching());
        EXPECT_NEAR (rig.deck.getLastSpeed(), 1.0, 0.001);
        EXPECT_NEAR (heard.back(), 0.5f, 1.0e-4f) << "the live input goes on";
    }
}

TEST_F (Scratch, ByHerculesT7UntilTheModeChanges)
{
    adaptor.setJogMode (TurntableMidiAdaptor::herculesT7);
    int coarse = 0, fine = 0;

    // With a message every millisecond, 2109 fine steps are normal speed.
    for (const auto speed : { -2.0, -0.5, 1.5, 0.75 })
    {
        repeatForHalfASecond (48,
                              [&] (int time)
                              {
                                  // The coarse value gives only the direction, one up or one down
                                  // (adding 127 modulo 128). The fine value rises by the size of
                                  // the speed either way, 4218 a message for -2, and starts over
                                  // at 16383.
                                  coarse = (coarse + (speed > 0.0 ? 1 : 127)) % 128;
                                  fine = (fine + juce::roundToInt (std::abs (speed) * 2109)) % 16383;
                                  rig.host.addMidi (Message::controllerEvent (3, 9, coarse), time);
                                  rig.host.addMidi (Message::pitchWheel (3, fine), time);
                              });
        expectSpeed (speed);
    }

    // A platter that falls silent is held, not released: the speed sinks to 0, and the change of
    // mode below is what lets the deck go.
    rig.host.renderSilence (0.7);
    EXPECT_NEAR (rig.deck.getLastSpeed(), 0.0, 0.001);

    adaptor.setJogMode (TurntableMidiAdaptor::noJog);
    rig.host.renderSilence (0.1);
    EXPECT_FALSE (rig.deck.isScratching());
    EXPECT_NEAR (rig.deck.getLastSpeed(), 1.0, 0.001);
}

TEST_F (Scratch, PositionJogGivesTheDeckItsSpeedAndSurvivesStepsAtOneSample)
{
    adaptor.setJogMode (TurntableMidiAdaptor::positionJog);
    mapTo (rig.deck.param (DeckParam::touch), Message::controllerEvent (1, 30, 0));
    int position = 100;
    // Adding 128 keeps the position within 0 to 127 when a step goes down from 0.
    const auto step = [&] (int by, int time)
    { rig.host.addMidi (Message::controllerEvent (1, 30, position = (position + by + 128) % 128), time); };

    // Three steps with no time between them, from which no speed can be worked out; the series
    // below must still be measured correctly.
    for (int i = 0; i < 3; ++i)
        step (1, 10);

    for (const auto& [direction, gap] : { std::pair (1, 250), std::pair (-1, 400) })
    {
        // The speed is 500 / gap: 2 for 250 samples and -1.25 for 400. The forward series starts
        // at 103 and makes 96 steps, so it passes from 127 to 0, which must count as one step
        // forward.
        repeatForHalfASecond (gap, [&] (int time) { step (direction, time); });
        rig.host.renderSilence (0.5);
        EXPECT_NEAR (rig.deck.getLastSpeed(), direction * 500.0 / gap, 0.01);
    }
}

TEST_F (Scratch, JogLearnMapsTheSingleTickOfWhatItHears)
{
    const auto learn = [this] (TurntableMidiAdaptor::Learn direction, int value)
    {
        adaptor.startJogLearn (direction);
        // A different controller speaks first and must not be learnt. The one to learn comes at
        // sample 600, in the second block of 480. Its value of several ticks, 68 or 120, has to be
        // mapped as the single tick, 65 or 127.
        rig.host.addMidi (Message::controllerEvent (2, 7, 30));
        rig.host.addMidi (Message::controllerEvent (2, 22, value), 600);
        rig.host.renderSilence (0.02);
        settle();
    };

    learn (TurntableMidiAdaptor::Learn::forward, 68);
    learn (TurntableMidiAdaptor::Learn::back, 120);

    for (const auto& [index, value] : { std::pair (DeckParam::tickForward, 65), std::pair (DeckParam::tickBack, 127) })
    {
        EXPECT_EQ (rig.deck.param (index).getNumMappings(), 1);
        EXPECT_TRUE (rig.deck.param (index).isMappedTo (Message::controllerEvent (2, 22, value), {}, true, false));
    }
}

TEST_F (Scratch, ByTimecodeOnTheSideInput)
{
    rig.processor->setVinylControl (0, TimecodeReader::serato);
    rig.set (rig.deck, DeckParam::touch, 1.0f);

    for (const auto speed : { -1.5, 0.5 })
    {
        // At normal speed this timecode is a carrier of -1000 Hz, so -1.5 needs 1500 Hz and 0.5
        // needs -500 Hz.
        const auto timecode = carrier (-1000.0 * speed, 0.5);
        const auto live = sine (toneHz, 0.5);
        rig.host.takeAllocationCount();
        const auto out = channel (rig.host.render (toBuffer ({ live, live, timecode[0], timecode[1] })));
        EXPECT_EQ (rig.host.takeAllocationCount(), 0);
        EXPECT_NEAR (rig.deck.getLastSpeed(), speed, 0.015);
        EXPECT_NEAR (pitchBetween (out, 0.2, 0.5), toneHz * std::abs (speed), 2.0);
    }
}

TEST_F (Scratch, CrossesTheRingsSeamBothWaysAndNeverPassesTheWriteHead)
{
    // The ring wraps a minute after the preparation, which is half a second before the scratch begins.
    rig.host.prepare (defaultRate, 4800);
    // Fills the ring's first second with another pitch. When the scratch begins, the write head
    // has come round to half a second, and the rest of this tone lies just in front of it, where a
    // read that ran ahead would pick it up.
    rig.host.render (sine (2000.0, 1.0));
    rig.host.renderSilence (57.0);
    rig.host.render (sine (toneHz, 2.5));
    // Uneven blocks, an empty one among them, let the seam fall inside a block.
    rig.host.setBlockSizes ({ 480, 1, 77, 0, 1000 });
    rig.deck.setMouseScratching (true);

    // Half a second at -2 takes the read position from 60.5 back to 59.5 seconds, and half a
    // second at 2 brings it forward to 60.5: the seam at 60 is crossed both ways.
    for (const auto speed : { -2.0f, 2.0f })
    {
        rig.deck.setMouseScratch (2.0f * speed);
        expectSpeed (speed);
    }

    rig.deck.setMouseScratch (16.0f);
    // Once caught up, the deck can only follow the live input. Half a second is 200 whole cycles
    // of 400 Hz, so a fresh sine has the same phase as the slice.
    const auto caughtUp = slice (rig.host.render (sine (toneHz, 1.0)), 0.5, 1.0);
    EXPECT_LT (largestDifference (caughtUp, sine (toneHz, 0.5)), 0.01);
}

TEST_F (Scratch, ARecordHeldStillIsSilentAndComesBackWithoutAStep)
{
    constexpr float level = 0.5f;
    rig.host.render (constant (level, 1.0));
    rig.deck.setMouseScratching (true);
    rig.deck.setMouseScratch (0.0f);

    const auto held = rig.host.render (constant (level, 3.0));
    EXPECT_NEAR (rig.deck.getLastSpeed(), 0.0f, 1.0e-6f);

    // A tenth of a second after the touch the held record is silent.
    EXPECT_LT (toDecibels (peak (slice (held, 0.1, 3.0))), -60.0);

    // The ring holds a constant, so the way back in is only as steep as the fade over the friction's ramp.
    rig.deck.setMouseScratching (false);
    const auto released = rig.host.render (constant (level, 1.0));
    EXPECT_NEAR (released.back(), level, 1.0e-3f);
    // A hard cut back to the input would be a step of 0.5, fifty times this bound.
    EXPECT_LT (largestStep (released), 0.01);
}

TEST_F (Scratch, TheOverviewShowsThePastAndNotTheFuture)
{
    const auto levels = rig.deck.updateArray (100, 1.0f);
    // Levels run from -48 dB at 0 to 3 dB at 1. The tone's -9.03 dB gives 38.97 / 51 = 0.764.
    const auto expected = (toDecibels (0.5 / std::sqrt (2.0)) + 48.0) / 51.0;
    EXPECT_NEAR (levels[0], expected, 0.01);
    EXPECT_NEAR (levels[48], expected, 0.01);
    EXPECT_EQ (levels[55], 0.0f);
    EXPECT_EQ (rig.deck.updateArray (100, 100.0f)[0], 0.0f) << "a window longer than the ring";
}

TEST (ScratchableStream, CopiesThePastIntoTheFirstHalfAndNoMoreThanItHolds)
{
    constexpr int rate = 8000;
    ScratchableStream stream;
    TestHost host (stream, rate, 100);
    // Sample n has the value n + 1, so a copied value tells when it was recorded. 560000 is still
    // exact in a float.
    Signal count (70 * rate);
    std::iota (count.begin(), count.end(), 1.0f);
    host.render (count);

    auto copy = stereo (Signal (200 * rate));
    EXPECT_EQ (stream.copyAudioTo (copy, 100 * rate), 0);
    // The newest sample ends the first half of the copy, and a sample 50 seconds earlier in the
    // copy is 50 seconds older.
    EXPECT_EQ (copy.getSample (1, 100 * rate - 1), 70.0f * rate);
    EXPECT_EQ (copy.getSample (0, 50 * rate - 1), 20.0f * rate);
    // The last 60 of the 70 seconds are kept, so they fill seconds 40 to 100 and what lies before
    // stays zero.
    EXPECT_EQ (copy.getMagnitude (0, 40 * rate), 0.0f);
    EXPECT_EQ (copy.getMagnitude (100 * rate, 100 * rate), 0.0f);
}
} // namespace spinroll::test
