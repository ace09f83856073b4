/*
 * Checks a clip voice against a bare resampler that is given the same clip, start and speeds, and
 * then checks that stretches without sound come out as exact zeros. Both tests drive the voice in
 * the same order: begin a block with its clip and speeds, jump or stop where the case asks for it,
 * and render up to a sample. The first test keeps its own position from block to block and works
 * out the fade near the clip's ends itself. The second fills the output with sound first, so that
 * leftover samples would show.
 */
#include "dsp/SimpleResampler.h"
#include "sampler/ClipVoice.h"
#include "support/Signals.h"
#include "turntable/MeterPhase.h"

#include <gtest/gtest.h>

namespace spinroll::test
{
namespace
{
constexpr int voiceBlock = 512;
// Half a second at 48,000 samples a second. The comparison builds its noise by duration and
// asserts this length, because the starts and the fades near the end are reckoned from it.
constexpr int clipLength = 24000;
// Ten milliseconds, which is 480 samples at that rate.
constexpr double fadeLength = 0.01 * defaultRate;

// A path through the clip: where it starts, in clip samples, and how far it moves with each output
// sample. A negative speed reads backwards, and a path that wraps has no ends to fade at.
struct VoiceRead
{
    const char* name;
    double start;
    // Takes the sample's number since the first block, not within its block, so that a stroke runs
    // on smoothly over block borders.
    std::function<float (int)> speedAt;
    bool wraps;
};

/** A voice and a bare resampler given the same clip and speeds, block by block. The voice's first block, which fades
    in from its start, is left out of the comparison.
*/
void expectVoiceReadsAsTheResamplerWithItsEndFades (const VoiceRead& read)
{
    SCOPED_TRACE (read.name);
    const auto clip = toBuffer ({ noise (0.5, defaultRate, 0.5f, 5), noise (0.5, defaultRate, 0.5f, 6) });
    ASSERT_EQ (clip.getNumSamples(), clipLength);

    ClipVoice voice;
    voice.prepare (defaultRate, voiceBlock);
    SimpleResampler reference;
    std::array<Signal, 2> expected { Signal (voiceBlock), Signal (voiceBlock) };
    Signal speeds (voiceBlock);
    auto position = read.start;
    bool jumped = false;

    for (int block = 0, first = 0; block < 12; ++block, first += voiceBlock)
    {
        for (int i = 0; i < voiceBlock; ++i)
            speeds[(size_t) i] = read.speedAt (first + i);

        voice.begin (voiceBlock, { &clip, speeds, read.wraps });

        // The voice jumps in the first block alone and has to carry its position on by itself
        // after that. The jump comes before any rendering, so the sound starts at the block's
        // first sample.
        if (! std::exchange (jumped, true))
            voice.jumpTo (read.start);

        voice.renderUntil (voiceBlock);

        // A block that lies wholly beyond an end of a clip that is not a loop is silence, and is not read.
        const auto from = position;
        // The speed can change sign within a block, so the block's two end positions don't tell
        // how far it reached. The extremes on the way do.
        auto moved = 0.0, lowest = from, highest = from;

        for (const auto speed : speeds)
        {
            moved += speed;
            lowest = std::min (lowest, from + moved);
            highest = std::max (highest, from + moved);
        }

        // With a fade of 480 samples, a block is left unread when it stays above 24,480 or below
        // -480 throughout.
        if (read.wraps || (lowest <= clipLength + fadeLength && highest >= -fadeLength))
            reference.resample ({ expected[0].data(), expected[1].data() },
                                { clip.getReadPointer (0), clip.getReadPointer (1) }, clipLength, from, speeds,
                                read.wraps);
        else
            for (auto& channel : expected)
                std::ranges::fill (channel, 0.0f);

        // The position runs on past the ends when the clip doesn't loop, so a stroke that turns
        // back comes in again at the right sample. In a loop it is brought back into the clip.
        position = read.wraps ? wrapPosition (from + moved, clipLength) : from + moved;
        EXPECT_DOUBLE_EQ (voice.getPosition(), position) << "after block " << block;

        if (block == 0)
            continue;

        // Out of a loop the sound fades out over the fade length up to either end, and is silent past it.
        auto at = from;

        // The gain belongs to the position before the sample's own step, so the speed is added
        // after the check.
        for (int i = 0; i < voiceBlock; at += speeds[(size_t) i++])
        {
            // At position 23,760 the nearer end is 240 samples away, which gives 240 / 480 = 0.5.
            // Past an end the distance is negative and the gain is held at 0.
            const auto endGain =
                read.wraps ? 1.0 : juce::jlimit (0.0, 1.0, std::min (at, clipLength - at) / fadeLength);

            for (int channel = 0; channel < 2; ++channel)
                ASSERT_NEAR (voice.getOutput().getSample (channel, i),
                             (float) (endGain * expected[(size_t) channel][(size_t) i]), 1.0e-6f)
                    << "block " << block << ", sample " << i << ", channel " << channel;
        }
    }
}
} // namespace

TEST (ClipVoice, ReadsAsItsResamplerAndFadesOnlyNearTheClipsEnds)
{
    // The inner function copies depth and offset, as they are gone once the outer one returns. A
    // stroke lasts 3,000 samples, so the 6,144 samples of twelve blocks hold just over two.
    const auto stroke = [] (float depth, float offset) {
        return [=] (int i)
        { return offset + depth * std::sin (juce::MathConstants<float>::twoPi * (float) i / 3000.0f); };
    };

    // The forward path starts at 15,000 and moves about 12,300 samples, well past 24,000. The fast
    // loop moves 7.5 * 6,144 = 46,080 samples and so crosses the seam twice.
    const std::vector<VoiceRead> reads {
        { "to and fro in the middle", clipLength / 2.0, stroke (3.0f, 0.0f), false },
        { "forwards into the end and past it", clipLength - 9000.0, stroke (0.5f, 2.0f), false },
        { "backwards into the start and past it", 9000.0, stroke (0.5f, -2.0f), false },
        { "to and fro about the end", clipLength - 300.0, stroke (2.5f, 0.0f), false },
        { "round a loop's seam", 1000.0, stroke (1.0f, -2.5f), true },
        { "at rest", 5000.0, [] (int) { return 0.0f; }, false },
        { "fast, in a loop", 5000.0, [] (int) { return 7.5f; }, true },
    };

    for (const auto& read : reads)
        expectVoiceReadsAsTheResamplerWithItsEndFades (read);
}

// A block leaves its samples in the voice's output. Where the next block reads nothing, it is silent all the same,
// apart from the tail of a stop, whichever way the voice came to read nothing.
TEST (ClipVoice, AStretchThatReadsNothingIsSilentWhateverTheBlockBeforeLeft)
{
    constexpr int block = 1024, stopWithin = 100, startWithin = 300;
    const auto clip = toBuffer ({ noise (0.5, defaultRate, 0.5f, 7), noise (0.5, defaultRate, 0.5f, 8) });
    const Signal speeds (block, 1.0f);

    struct Case
    {
        const char* name;
        std::function<void (ClipVoice&)> render; ///< the block after one that sounded throughout
        int silentFrom, silentTo;
    };

    // A stop fades out over the fade length, so silence is expected from one sample after it: 481
    // for a stop at the start, and 581 for one at sample 100.
    const auto fadeEnd = (int) fadeLength + 1;
    const std::vector<Case> cases {
        { "stopped at its start",
          [&] (ClipVoice& voice)
          {
              voice.begin (block, { &clip, speeds, false });
              voice.stop();
              voice.renderUntil (block);
          },
          fadeEnd, block },
        { "stopped within it",
          [&] (ClipVoice& voice)
          {
              voice.begin (block, { &clip, speeds, false });
              voice.renderUntil (stopWithin);
              voice.stop();
              voice.renderUntil (block);
          },
          stopWithin + fadeEnd, block },
        { "started within it, after a stop",
          [&] (ClipVoice& voice)
          {
              voice.begin (block, { &clip, speeds, false });
              voice.stop();
              voice.renderUntil (block);
              // The block before holds the tail of the stop in its first samples, so the 300
              // samples ahead of the new start are silent only if this block clears them.
              voice.begin (block, { &clip, speeds, false });
              voice.renderUntil (startWithin);
              voice.jumpTo (clipLength / 2.0);
              voice.renderUntil (block);
          },
          0, startWithin },
        { "sounding while its clip has gone",
          [&] (ClipVoice& voice)
          {
              voice.begin (block, { nullptr, speeds, false });
              voice.renderUntil (block);
          },
          0, block },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        ClipVoice voice;
        voice.prepare (defaultRate, block);

        // The first block fades in, and the second sounds throughout.
        for (int sounding = 0; sounding < 2; ++sounding)
        {
            voice.begin (block, { &clip, speeds, false });

            // From 1,000 the two blocks reach 3,048, far from both ends, so no end fade weakens
            // the sound.
            if (sounding == 0)
                voice.jumpTo (1000.0);

            voice.renderUntil (block);
        }

        // Without sound left in the output, the silence checked below would prove nothing.
        ASSERT_GT (rms (Samples (voice.getOutput().getReadPointer (0), (size_t) block)), 0.1);
        test.render (voice);

        for (int channel = 0; channel < 2; ++channel)
        {
            const Samples samples (voice.getOutput().getReadPointer (channel), (size_t) block);
            const auto silent = samples.subspan ((size_t) test.silentFrom, (size_t) (test.silentTo - test.silentFrom));
            EXPECT_EQ (peak (silent), 0.0) << "channel " << channel;

            // Just the case that starts within the block has anything after its silence. It makes
            // sure that clearing the start didn't wipe the new sound too.
            if (test.silentTo < block)
            {
                EXPECT_GT (rms (samples.subspan ((size_t) test.silentTo)), 0.1) << "channel " << channel;
            }
        }
    }
}
} // namespace spinroll::test
