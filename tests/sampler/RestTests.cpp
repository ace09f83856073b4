#include "effects_host/EffectsHost.h"
#include "turntable/Instrument.h"

namespace spinroll::test
{
namespace
{
constexpr double metersStopSeconds = 2.5;

/** Two instruments that are handed the same input and the same presses. A view reads the meters of every player of the
    first after each block, which keeps its players off the rest path; the second's players rest whenever they can.
*/
struct PlayersAtRest : testing::Test
{
    /** Renders both block by block, and returns the largest difference of their outputs. */
    double renderBoth (const Signal& input)
    {
        const auto blockSize = (size_t) watched.host.getBlockSize();
        auto difference = 0.0;

        for (size_t start = 0; start < input.size(); start += blockSize)
        {
            const Signal block (input.begin() + (std::ptrdiff_t) start,
                                input.begin() + (std::ptrdiff_t) std::min (input.size(), start + blockSize));
            difference =
                std::max (difference, largestDifference (watched.host.render (block), resting.host.render (block)));

            for (auto* player : watched.processor->getDeckManager().getSamplers())
                for (auto* strip : { &player->inNode, &player->outNode })
                    strip->getOutputLevel (-1);
        }

        return difference;
    }

    template <typename Action>
    void onBoth (Action&& act)
    {
        act (watched);
        act (resting);
    }

    /** The mix skips the output of a player that has rested through its last block, which is marked silent. */
    static bool restedThroughLastBlock (const SamplePlayer& player)
    {
        juce::AudioBuffer<float> mix (2, 64);
        mix.clear();
        player.mixOutputTo (mix);
        return mix.hasBeenCleared();
    }

    void expectSamePlayers()
    {
        EXPECT_EQ (watched.player.getPlayPosition(), resting.player.getPlayPosition());
        EXPECT_EQ (watched.player.getPlayState(), resting.player.getPlayState());
        EXPECT_EQ (watched.player.isRecording(), resting.player.isRecording());
        EXPECT_EQ (watched.player.getClipLength(), resting.player.getClipLength());
    }

    Instrument watched, resting;
};
} // namespace

TEST_F (PlayersAtRest, RecordWhatAPressStartsAndSoundAsPlayersThatNeverRest)
{
    EXPECT_EQ (renderBoth (noise (metersStopSeconds)), 0.0);
    EXPECT_FALSE (restedThroughLastBlock (watched.player));
    EXPECT_TRUE (restedThroughLastBlock (resting.player));

    // An armed empty player at rest starts a take on a press, and records the same.
    onBoth ([] (Instrument& rig) { rig.processor->armToRec = true; });
    onBoth ([] (Instrument& rig) { Instrument::set (rig.player, PlayerParam::launch, 1.0f); });
    EXPECT_EQ (renderBoth (noise (0.01, defaultRate, 0.5f, 2)), 0.0);
    onBoth ([] (Instrument& rig) { Instrument::set (rig.player, PlayerParam::launch, 0.0f); });
    ASSERT_TRUE (resting.player.isRecording());

    EXPECT_EQ (renderBoth (noise (1.5, defaultRate, 0.5f, 3)), 0.0);
    onBoth ([] (Instrument& rig) { Instrument::set (rig.player, PlayerParam::launch, 1.0f); });
    EXPECT_EQ (renderBoth (noise (0.01, defaultRate, 0.5f, 4)), 0.0);
    onBoth ([] (Instrument& rig) { Instrument::set (rig.player, PlayerParam::launch, 0.0f); });
    EXPECT_LT (renderBoth (noise (0.5, defaultRate, 0.5f, 5)), 1.0e-6);
    ASSERT_FALSE (resting.player.isRecording());
    ASSERT_GT (resting.player.getClipLength(), 0);
    expectSamePlayers();

    const auto take = [] (Instrument& rig)
    { return channel (rig.player.getClip().getMemory().takeSnapshot().samples); };
    EXPECT_EQ (largestDifference (take (watched), take (resting)), 0.0);

    // Stopped with its clip, the player rests again once its fade is over; a change of its strip meanwhile ramps as
    // it would have, and a start plays the same from the same place.
    onBoth ([] (Instrument& rig) { rig.player.stop(); });
    EXPECT_LT (renderBoth (noise (metersStopSeconds, defaultRate, 0.5f, 6)), 1.0e-6);
    EXPECT_TRUE (restedThroughLastBlock (resting.player));

    onBoth ([] (Instrument& rig) { rig.player.outNode.volume.setParamValue (-12.0f); });
    EXPECT_LT (renderBoth (noise (0.02, defaultRate, 0.5f, 7)), 1.0e-6);
    onBoth ([] (Instrument& rig) { rig.player.play (1000, 1.0f, false); });
    EXPECT_LT (renderBoth (noise (0.5, defaultRate, 0.5f, 8)), 1.0e-6);
    EXPECT_FALSE (restedThroughLastBlock (resting.player));
    EXPECT_TRUE (resting.player.isPlaying());
    expectSamePlayers();
}

TEST_F (PlayersAtRest, ReadTheSameMetersOnceTheirWindowHasFilledAgain)
{
    renderBoth (noise (metersStopSeconds));
    ASSERT_TRUE (restedThroughLastBlock (resting.player));

    // A change of the input's volume ramps meanwhile as it would have, for the meters to read once they run again.
    onBoth ([] (Instrument& rig) { rig.player.inNode.volume.setParamValue (-12.0f); });
    settle();
    renderBoth (noise (0.02, defaultRate, 0.5f, 9));
    resting.player.inNode.getOutputLevel (-1);
    renderBoth (noise (0.13, defaultRate, 0.5f, 10));
    EXPECT_FALSE (restedThroughLastBlock (resting.player));

    for (auto strip : { &SamplePlayer::inNode, &SamplePlayer::outNode })
    {
        const auto& mine = resting.player.*strip;
        const auto& theirs = watched.player.*strip;
        EXPECT_NEAR (mine.getOutputLevel (-1), theirs.getOutputLevel (-1), 1.0e-6);
        EXPECT_NEAR (mine.getPeakLevel (-1), theirs.getPeakLevel (-1), 1.0e-6);
    }

    EXPECT_GT (resting.player.inNode.getOutputLevel (-1), 0.01f);
}
TEST_F (PlayersAtRest, ComeBackForWhatIsQueuedOnTheirTransport)
{
    onBoth ([] (Instrument& rig) { rig.load (rig.player, noise (2.0, defaultRate, 0.5f, 11)); });
    renderBoth (noise (metersStopSeconds));

    const std::vector<std::pair<const char*, std::function<void (SamplePlayer&)>>> changes {
        { "a start", [] (SamplePlayer& player) { player.play (1000, 1.0f, false); } },
        { "a point to play from", [] (SamplePlayer& player) { player.addPlayPoint (20000.0, 100, 1.0f); } },
    };

    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE (what);
        onBoth ([] (Instrument& rig) { rig.player.stop(); });
        renderBoth (noise (0.1, defaultRate, 0.5f, 12));
        ASSERT_TRUE (restedThroughLastBlock (resting.player));

        onBoth ([&] (Instrument& rig) { change (rig.player); });
        EXPECT_LT (renderBoth (noise (0.1, defaultRate, 0.5f, 13)), 1.0e-6);
        EXPECT_FALSE (restedThroughLastBlock (resting.player));
        EXPECT_TRUE (resting.player.isPlaying());
        expectSamePlayers();
    }
}

TEST_F (PlayersAtRest, ComeBackWhenTheirChainIsGivenAnEffect)
{
    renderBoth (noise (metersStopSeconds));
    ASSERT_TRUE (restedThroughLastBlock (resting.player));

    auto* chain = resting.player.getEffectsHost();
    ASSERT_NE (chain, nullptr);
    chain->loadEffect (InternalPlugin::CreatePluginInstance (INTERNAL_PLUGIN_TYPE::delay).release());
    EXPECT_TRUE (resting.host.renderUntil ([&] { return ! restedThroughLastBlock (resting.player); }));
}

} // namespace spinroll::test
