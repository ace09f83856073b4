/*
 * Drives a LiveResampler block by block over stereo noise, feeding the position each call returns
 * into the next call. One test compares the final position, the channel energies and a few samples
 * with recorded figures. The other makes the same journey twice, once reading throughout and once
 * skipping the first 30000 samples, then compares the block positions and what is heard after
 * them. The speeds are functions of the output index counted from the start of the journey, so
 * cutting it into other blocks leaves the speeds unchanged.
 */
#include "KnownReads.h"
#include "dsp/LiveResampler.h"

namespace spinroll::test
{
namespace
{
/** A way of scratching a source, with what the read gave when it was first written: the position reached, the energy
    in each channel, and the samples at a few places of each channel. The figures hold the read to what it always did,
    to float rounding.
*/
struct KnownScratch
{
    const char* name;
    // Takes the output index within the whole read, not within the block, and gives source samples
    // per output sample.
    std::function<float (int)> speedAt;
    double start;
    LiveResampler::Ends ends;
    bool fadesAtStandstill;
    // Need not divide the 6000 samples: with 61 there are 98 full blocks and a last one of 22.
    int blockSize;
    // The position returned by the last block, which is where a further block would start, not
    // where the last sample was read.
    double end;
    std::array<double, 2> energy;
    std::array<std::array<float, 4>, 2> samples;
};

constexpr int knownLength = 6000;
// Indices into the output, so they must stay below knownLength; 5999 is the very last sample and
// shows an error that builds up over the read.
constexpr std::array knownProbes { 700, 2100, 3333, 5999 };

struct ScratchResult
{
    std::array<Signal, 2> output;
    double end;
};

// Builds its source and resampler afresh, so that no filter state passes from one known read to
// another and the order of the table does not matter.
ScratchResult scratchKnown (const KnownScratch& known)
{
    // The channels hold different noise, so a read that swapped or mixed them would miss the
    // figures. At 48 kHz half a second is 24000 samples, which is the length that the starts near
    // the seam and the runs off the end rely on.
    const auto source = toBuffer ({ noise (0.5, defaultRate, 0.5f, 3), noise (0.5, defaultRate, 0.5f, 4) });
    Signal speeds (knownLength);

    for (size_t i = 0; i < speeds.size(); ++i)
        speeds[i] = known.speedAt (static_cast<int> (i));

    juce::AudioBuffer<float> output (2, knownLength);
    // JUCE leaves the samples of a new buffer undefined, so they are cleared before the resampler
    // is given them.
    output.clear();
    LiveResampler resampler;
    resampler.prepareToPlay ((int) defaultRate);
    resampler.setFadesAtStandstill (known.fadesAtStandstill);
    double position = known.start;

    for (int done = 0; done < knownLength; done += known.blockSize)
    {
        const auto count = std::min (known.blockSize, knownLength - done);
        // Refers to the memory of `output` from `done` onwards and owns nothing, so the resampler
        // writes straight into the whole result.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, done, count);
        // The returned position must go into the next call, since the position lives here and is
        // handed in anew for each block.
        position = resampler.resample_Using_Freq_Array (
            &source, block, std::span (speeds).subspan ((size_t) done, (size_t) count), position, known.ends);
    }

    return { { channel (output, 0), channel (output, 1) }, position };
}
} // namespace

TEST (LiveResampler, ReadsAScratchAsItAlwaysHas)
{
    using Ends = LiveResampler::Ends;
    const auto toAndFro = [] (int i) { return stroke (i, 4.0f, 2400); };

    // Some end positions can be checked by hand. "Held, then let go" starts at 5000, gains 4898.25
    // while the speed climbs to 3.5 over 2800 samples and 7700 over the last 2200, which gives
    // 17598.25. "Off both ends" gives 10000 + 3000 * 9 - 3000 * 12 = 1000, so the position runs on
    // beyond the 24000 samples instead of stopping there; probes 2100 and 3333 both fall out there
    // and have equal values. In "speeds from nowhere" the 12 NaN speeds add nothing: 100 + 5988 *
    // 1.7 is about 10279.6.
    const std::vector<KnownScratch> reads {
        { "to and fro",
          toAndFro,
          12000.0,
          Ends::stop,
          true,
          512,
          15055.773050155,
          { 196.087385, 195.936107 },
          { { { -0.29919222f, -0.2957367f, 0.265901893f, -0.388315588f },
              { -0.0548073724f, -0.340032369f, 0.0925471038f, -0.17054677f } } } },
        { "to and fro in odd blocks",
          toAndFro,
          12000.0,
          Ends::stop,
          true,
          61,
          15055.773050155,
          { 196.087385, 195.936107 },
          { { { -0.29919222f, -0.2957367f, 0.265901893f, -0.388315588f },
              { -0.0548073724f, -0.340032369f, 0.0925471038f, -0.17054677f } } } },
        { "sample by sample",
          [] (int i) { return stroke (i, 2.0f, 1700); },
          12000.0,
          Ends::stop,
          false,
          1,
          13073.222329802,
          { 265.867252, 256.99358 },
          { { { -0.103433713f, 0.187077969f, 0.0398201942f, -0.367488623f },
              { -0.224640965f, -0.00623849593f, 0.0301441476f, -0.311683416f } } } },
        { "backwards over the seam of a ring",
          [] (int i) { return -2.5f + stroke (i, 0.8f, 900); },
          300.0,
          Ends::wrap,
          true,
          128,
          9472.232924104,
          { 182.407144, 181.856538 },
          { { { -0.1841086f, -0.245590627f, 0.171434134f, -0.289585173f },
              { -0.184524775f, 0.124387264f, 0.0885910466f, -0.0963616073f } } } },
        { "forwards over the seam of a ring",
          [] (int i) { return 3.0f + stroke (i, 2.9f, 1300); },
          23000.0,
          Ends::wrap,
          true,
          100,
          18050.089838505,
          { 181.407798, 183.197336 },
          { { { -0.120230384f, 0.312657654f, 0.0911765173f, -0.142294839f },
              { 0.298413873f, 0.219797507f, 0.174589291f, -0.452374518f } } } },
        { "about unit speed",
          [] (int i) { return 1.0f + stroke (i, 0.02f, 500); },
          5000.0,
          Ends::wrap,
          true,
          64,
          10999.999992728,
          { 354.389657, 354.146631 },
          { { { -0.299320549f, -0.231289104f, -0.136738956f, 0.113596231f },
              { -0.180052638f, -0.131144047f, 0.253624648f, 0.0543044768f } } } },
        { "held, then let go",
          [] (int i) { return i < 1000 ? 0.0f : std::min (3.5f, static_cast<float> (i - 1000) / 800.0f); },
          5000.0,
          Ends::wrap,
          true,
          333,
          17598.25,
          { 152.620876, 164.337086 },
          { { { 0.0f, -0.0310869534f, -0.38064912f, 0.00293236598f },
              { 0.0f, -0.10185466f, 0.0836775303f, -0.0326786414f } } } },
        { "through standstill without the fade",
          [] (int i) { return stroke (i, 0.3f, 3000); },
          5000.0,
          Ends::stop,
          false,
          256,
          4999.999999163,
          { 230.489326, 350.306088 },
          { { { 0.235961586f, 0.0147305541f, -0.239217192f, 0.200037718f },
              { -0.0224568173f, 0.0395733938f, 0.150977954f, 0.102939658f } } } },
        { "off both ends",
          [] (int i) { return i < 3000 ? 9.0f : -12.0f; },
          10000.0,
          Ends::stop,
          true,
          256,
          1000.0,
          { 46.8095541, 43.8891298 },
          { { { 0.0893590152f, 0.0576703139f, 0.0576703139f, -0.102390118f },
              { -0.00798662752f, 0.0491817519f, 0.0491817519f, -0.0438695922f } } } },
        { "speeds from nowhere",
          [] (int i) { return i % 500 == 7 ? std::numeric_limits<float>::quiet_NaN() : 1.7f; },
          100.0,
          Ends::stop,
          true,
          97,
          10279.60028553,
          { 228.516546, 230.947641 },
          { { { 0.0527404137f, -0.131530106f, -0.0580767021f, 0.0477495454f },
              { 0.153624833f, -0.0428642407f, -0.0631418452f, -0.0129586272f } } } },
    };

    for (const auto& known : reads)
    {
        SCOPED_TRACE (known.name);
        const auto [output, end] = scratchKnown (known);
        // The recorded positions have nine decimals, so the tolerance is one unit of the last of
        // them.
        EXPECT_NEAR (end, known.end, 1.0e-9);
        expectKnownRead (output, known.energy, known.samples, knownProbes);
    }
}

// Skipping must leave the resampler as reading would have left it: the same position after each
// block, and a filter state close enough that the next heard samples agree.
TEST (LiveResampler, AScratchThatNobodyHearsLeavesTheNextReadAsItWouldHaveBeen)
{
    struct Case
    {
        const char* name;
        std::function<float (int)> speedAt;
        int blockSize;
        // Used by the cases that give no start of their own; it lies inside the ring of 96000
        // samples.
        double start = 70000.0;
    };

    const auto unitSpeed = [] (int) { return 1.0f; };

    // Strokes that dwell where the filter remembers long (near standstill and about unit speed) and where it forgets
    // at once, that turn sharply and that hold the record, over pre- and post-filtered reads, in blocks of any size.
    // At unit speed the read is put off, and its position must still come out as the read's own steps give it: where
    // the steps cross a power of two, and where a step rounds, as it does below 2^52 only when the position's fraction
    // uses more bits than the larger power leaves it (as from these two starts, where one sum of the count would give
    // another position).
    const std::vector<Case> cases {
        { "at unit speed across a power of two", unitSpeed, 512, 65536.0 - 5000.3 },
        { "at unit speed from a fraction that uses every bit", unitSpeed, 64, 1.004 },
        { "at unit speed from below one", unitSpeed, 333, 0.011 },
        { "strokes of three times the speed", [] (int i) { return stroke (i, 3.0f, 12000); }, 512 },
        { "strokes of three times the speed in small blocks", [] (int i) { return stroke (i, 3.0f, 12000); }, 64 },
        { "strokes that settle at unit speed", [] (int i) { return i < 20000 ? stroke (i, 3.0f, 12000) : 1.0f; }, 64 },
        { "slow strokes in odd blocks", [] (int i) { return stroke (i, 0.4f, 9000); }, 333 },
        { "about unit speed", [] (int i) { return 1.0f + stroke (i, 0.006f, 7000); }, 512 },
        { "fast and turning sharply", [] (int i) { return i / 700 % 2 == 0 ? 9.0f : -7.5f; }, 256 },
        { "held, then spun", [] (int i) { return i % 5000 < 2000 ? 0.0f : 2.5f; }, 500 },
        { "speeds from nowhere", [] (int i) { return i % 300 == 7 ? std::numeric_limits<float>::quiet_NaN() : -1.7f; },
          128 },
    };

    // The journey is 36000 samples long, so several cases pass the seam of this two-second ring,
    // and the reads wrap there.
    const auto ring = toBuffer ({ noise (2.0, defaultRate, 0.5f, 5), noise (2.0, defaultRate, 0.5f, 6) });
    // The switch falls on a block's start, so a block that straddles sample 30000 still counts as
    // unheard. With blocks of 512 the first heard one starts at 30208 and lands at index 208 of
    // the output.
    constexpr int unheardLength = 30000, heardLength = 6000;

    for (const auto& [name, speedAt, blockSize, start] : cases)
    {
        SCOPED_TRACE (name);
        // Index 0 holds the pass that reads throughout, index 1 the pass that skips first.
        std::array<juce::AudioBuffer<float>, 2> heard;
        std::array<std::vector<double>, 2> positions;

        for (const bool isSkipped : { false, true })
        {
            LiveResampler resampler;
            resampler.prepareToPlay ((int) defaultRate);
            resampler.setFadesAtStandstill (true);
            juce::AudioBuffer<float> block (2, blockSize);
            auto& output = heard[(size_t) isSkipped];
            output.setSize (2, heardLength);
            // Where the first heard block starts after sample 30000, the front of the output is
            // not written, and it must be equal in both passes.
            output.clear();
            auto position = start;
            Signal speeds ((size_t) blockSize);

            for (int done = 0; done < unheardLength + heardLength; done += blockSize)
            {
                const auto count = std::min (blockSize, unheardLength + heardLength - done);
                const auto isHeard = done >= unheardLength;

                for (int i = 0; i < count; ++i)
                    speeds[(size_t) i] = speedAt (done + i);

                block.clear();
                // A shorter last block leaves speeds of the block before in the tail of the
                // vector, so only the first `count` are passed on.
                const auto blockSpeeds = Samples (speeds).first ((size_t) count);
                // The passes differ only here: the second one skips until the heard part begins,
                // and from then on both make the same call.
                position = isHeard || ! isSkipped
                               ? resampler.resample_Using_Freq_Array (&ring, block, blockSpeeds, position,
                                                                      LiveResampler::Ends::wrap)
                               : resampler.skip_Using_Freq_Array (&ring, block, blockSpeeds, position,
                                                                  LiveResampler::Ends::wrap);

                // Noted for each block, so that two errors which cancel out by the end still show.
                positions[(size_t) isSkipped].push_back (position);

                if (isHeard)
                    for (int channel = 0; channel < 2; ++channel)
                        output.copyFrom (channel, done - unheardLength, block, channel, 0, count);
            }
        }

        // Exact equality of doubles is meant. A skip that reached nearly the same position by
        // another order of rounding fails here.
        EXPECT_EQ (positions[0], positions[1]);

        for (int channel = 0; channel < 2; ++channel)
        {
            // Two silent outputs would agree as well, so the read must be heard first. The
            // `test::` is needed because the loop variable hides the function of the same name.
            EXPECT_GT (rms (test::channel (heard[0], channel)), 0.05);
            EXPECT_LT (largestDifference (test::channel (heard[0], channel), test::channel (heard[1], channel)),
                       1.0e-6);
        }
    }
}
} // namespace spinroll::test
