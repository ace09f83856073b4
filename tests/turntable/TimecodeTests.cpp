/*
 * Feeds pairs of carrier tones to a timecode reader and checks the speed that it gives for each
 * sample. The sign of a carrier's frequency decides which channel leads, and with it the
 * direction. Besides clean carriers the reader gets silence, noise, a gated tone and periods too
 * short to measure, where its speed must stay finite. The last test goes through the whole
 * instrument.
 */
#include "turntable/Instrument.h"

namespace spinroll::test
{
namespace
{
// Runs the signals through as one block and copies the speeds out. The reader keeps its state, so
// a second call goes on from where the first one ended.
Signal decode (TimecodeReader& reader, const std::vector<Signal>& channels)
{
    auto buffer = toBuffer (channels);
    reader.processBlock (buffer.getArrayOfWritePointers(), buffer.getNumSamples());
    return { reader.getFreqArray().begin(), reader.getFreqArray().end() };
}
} // namespace

TEST (TimecodeReader, DecodesEveryKindAtEverySpeedInBothDirections)
{
    constexpr double carriers[] { 1200.0, -2000.0, -3000.0, 1200.0, -1000.0, 1200.0, 3000.0 };

    for (const double rate : { 44100.0, 48000.0, 192000.0 })
    {
        for (int type = 1; type <= 7; ++type)
        {
            TimecodeReader reader;
            reader.prepareToPlay (rate, 512);
            reader.setType ((TimecodeReader::VinylType) type);

            // One reader goes through the six speeds, so it must also settle after a jump from 2
            // to -0.5. Only the last 50 ms are compared.
            for (const double speed : { 0.5, 1.0, 2.0, -0.5, -1.0, -2.0 })
            {
                const auto speeds = decode (reader, carrier (carriers[type - 1] * speed, 0.25, rate));
                const auto settled = slice (speeds, 0.2, 0.25, rate);
                EXPECT_LT (largestDifference (settled, Signal (settled.size(), (float) speed)), 0.01 * std::abs (speed))
                    << "type " << type << " at " << speed << ", " << rate << " Hz";
            }
        }
    }
}

TEST (TimecodeReader, SilenceAndNoiseGiveAFiniteSpeedThatDiesAway)
{
    TimecodeReader reader;
    reader.prepareToPlay (defaultRate, 512);
    reader.setType (TimecodeReader::msPinky);
    // Before any carrier has been heard the speed sinks slowly: ten factors of 0.975 take 1 down
    // to 0.776. After a carrier, as below, it must be gone within half a second.
    EXPECT_NEAR (decode (reader, { silence (1.05), silence (1.05) }).back(), std::pow (0.975, 10.0), 0.01);
    EXPECT_TRUE (allFinite (decode (reader, { noise (0.5), noise (0.5, defaultRate, 0.5f, 2) })));

    decode (reader, carrier (-1200.0, 0.2));
    EXPECT_NEAR (decode (reader, { silence (0.5), silence (0.5) }).back(), 0.0, 0.001);

    // The carrier peaks at 0.5, which is -6.02 dB and so just under this gate.
    reader.setOptions ({ .noiseGateDb = -6.0f });
    EXPECT_NEAR (decode (reader, carrier (1200.0, 0.3)).back(), 0.0, 0.001) << "a tone under the gate";
}

TEST (TimecodeReader, KeepsItsSpeedThroughPeriodsThatItCannotMeasure)
{
    TimecodeReader reader;
    reader.prepareToPlay (defaultRate, 512);
    reader.setType (TimecodeReader::msPinky);
    reader.setOptions ({ .useNoiseFilter = false });

    // A cycle has only four samples here. Taken at its word, ten times the carrier would be a
    // speed of ten.
    const auto speeds = decode (reader, carrier (-12000.0, 0.3));
    EXPECT_NEAR (std::abs (speeds.back()), 1.0, 0.01);

    // A left channel that rises through its mean while it stays at zero.
    Signal dips (9600);

    for (size_t i = 0; i < dips.size(); i += 40)
        dips[i] = -0.5f;

    EXPECT_TRUE (allFinite (decode (reader, { dips, sine (1200.0, 0.2) })));
}

TEST (TimecodeReader, ATypeOutsideTheTableLeavesItIdle)
{
    for (const int type : { -3, 0, 8 })
    {
        TimecodeReader reader;
        reader.prepareToPlay (defaultRate, 512);
        reader.setType ((TimecodeReader::VinylType) type);
        EXPECT_TRUE (decode (reader, carrier (1200.0, 0.01)).empty()) << type;
    }
}

TEST (VinylAdaptor, ItsControlFilterSurvivesAPreparation)
{
    Instrument rig;
    rig.processor->setVinylControl (0, TimecodeReader::torq);
    // Prepared after the control is chosen, since it is the preparation that might put the filter
    // back to its default.
    rig.host.prepare (defaultRate, 480);

    const auto turnAt = [&] (double speed, double seconds)
    {
        const auto timecode = carrier (1200.0 * speed, seconds);
        rig.host.render (toBuffer ({ {}, {}, timecode[0], timecode[1] }));
    };

    // 20 ms after a step, a 40 Hz low-pass has arrived and a 10 Hz one is not half way.
    turnAt (1.0, 0.5);
    turnAt (2.0, 0.02);
    EXPECT_GT (rig.deck.getLastSpeed(), 1.8f);
}
} // namespace spinroll::test
