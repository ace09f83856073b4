/*
 * Puts each plugin type from getEffectTypes() through the same tests of identity, saved state,
 * finite output and allocation. The fixture makes a new effect for every test and tags failures
 * with its name. Tests that render wrap that effect in an EffectHost, set its parameters and check
 * what comes out. Those that count allocations render once beforehand and drop the count so far,
 * so that only the later blocks are measured.
 */
#include "effects/EffectRig.h"
#include "effects_host/ChainFixture.h"
#include "plugin/EffectFactory.h"

#include <set>

namespace spinroll::test
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

/** Parameters that a load sets to a value of its own, by effect and id. */
const std::set<std::pair<Type, juce::String>> forcedByLoad {
    { Type::chanceGate, "Mix" },
};

class EveryEffect : public testing::TestWithParam<Type>
{
protected:
    EveryEffect() { effect->processesMods = true; }

    static bool isFinite (const juce::AudioBuffer<float>& output)
    {
        // With one channel, both calls look at channel 0, so a mono buffer can take the same
        // check.
        return allFinite (channel (output, 0)) && allFinite (channel (output, output.getNumChannels() - 1));
    }

    static juce::AudioBuffer<float> stereoNoise (double seconds, double rate = defaultRate)
    {
        return toBuffer ({ noise (seconds, rate), noise (seconds, rate, 0.5f, 2) });
    }

    /** Flips the switches, and takes every other parameter to a place of its own. */
    static void moveEveryParameter (InternalPlugin& moved)
    {
        for (int index = 0; auto* parameter : moved.getParams())
        {
            // The index advances for switches as well. Places run from 0.21 to 0.686 and repeat
            // after 29 parameters, so neighbours that swap their values can be told apart.
            const auto place = 0.21f + 0.017f * (float) (index++ % 29);
            parameter->updateValue (parameter->isBoolean() ? 1.0f - parameter->getValue() : place, true);
        }

        deliverMessages();
    }

    void setAllButEnabled (const std::function<float (int index)>& getPosition)
    {
        // The enabled parameter is left alone, since a switched-off effect would not put its own
        // processing to the test.
        for (int index = 0; index < effect->getNumParams(); ++index)
            if (effect->param (index).getParam() != effect->enabled.getParam())
                effect->param (index).updateValue (getPosition (index), true);

        deliverMessages();
    }

    void expectSameValues (InternalPlugin& saved, InternalPlugin& restored)
    {
        // A mismatch ends this function before the loop can ask the restored effect for a
        // parameter that it lacks.
        ASSERT_EQ (restored.getNumParams(), saved.getNumParams());
        EXPECT_EQ (restored.getNumMods(), saved.getNumMods());

        for (int index = 0; index < saved.getNumParams(); ++index)
        {
            const auto id = saved.param (index).getId().toString();
            const auto expected = saved.param (index).getParam()->getUnmodulatedValue();

            if (forcedByLoad.contains ({ GetParam(), id }))
                continue;

            // The tolerance grows with the value: 0.0001 around zero, about 0.1 for 1000.
            EXPECT_NEAR (restored.param (index).getParam()->getUnmodulatedValue(), expected,
                         1.0e-4 * (1.0 + std::abs (expected)))
                << id;
        }
    }

    // Has to be declared before the trace, which asks the effect for its name while the fixture is
    // being built.
    const std::unique_ptr<InternalPlugin> effect = InternalPlugin::CreatePluginInstance (GetParam());
    const testing::ScopedTrace trace { __FILE__, __LINE__, effect->getName().toStdString() };
};

TEST_P (EveryEffect, HasItsTypeAndOneIdForEachParameter)
{
    EXPECT_EQ (effect->getPluginType(), GetParam());
    std::set<juce::String> ids;

    for (const auto* parameter : effect->getParams())
        EXPECT_TRUE (ids.insert (parameter->getId().toString()).second) << parameter->getId().toString();
}

TEST_P (EveryEffect, GetsItsValuesAndModulatorsBackFromASavedState)
{
    constexpr int moreThanTheUsualFour = 6;
    ChainProcessor saved, restored;
    const auto offered = saved.shared->getKnownPlugins().getTypes();
    const auto entry = std::ranges::find (offered, (int) GetParam(), &juce::PluginDescription::uniqueId);

    // A type that the chain does not offer has no entry to load by name, so its state goes
    // straight from one instance to another.
    if (entry == offered.end())
    {
        const auto copy = InternalPlugin::CreatePluginInstance (GetParam());
        effect->setNumMods (moreThanTheUsualFour);
        moveEveryParameter (*effect);
        copyState (*effect, *copy);
        return expectSameValues (*effect, *copy);
    }

    saved.load (entry->name);
    auto* inSlot = saved.slot().getInternalPlugin();
    ASSERT_NE (inSlot, nullptr);
    inSlot->setNumMods (moreThanTheUsualFour);
    moveEveryParameter (*inSlot);

    copyState (saved, restored);
    restored.settle();
    ASSERT_NE (restored.slot().getInternalPlugin(), nullptr);
    expectSameValues (*inSlot, *restored.slot().getInternalPlugin());
}

TEST_P (EveryEffect, TakesAnyBlockLengthAtEveryRateWithoutAllocating)
{
    EffectHost host (*effect);
    setAllButEnabled ([this] (int index) { return effect->param (index).isBoolean() ? 1.0f : 0.45f; });

    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        host.prepareAgain (rate, 512);
        // Lets the first blocks after the new prepare allocate what they need; the count taken
        // next is dropped.
        host.render (stereoNoise (0.02, rate));
        host.takeAllocationCount();

        // Includes an empty block, single samples and lengths above the prepared 512.
        host.setBlockSizes ({ 1, 441, 0, 1, 512, 1500, 7, 2048 });
        EXPECT_TRUE (isFinite (host.render (stereoNoise (0.15, rate))));
        EXPECT_TRUE (isFinite (host.render (stereo (silence (0.1, rate)))));
        EXPECT_EQ (host.takeAllocationCount(), 0);
    }
}

TEST_P (EveryEffect, SurvivesAHostThatBreaksItsWord)
{
    EffectHost host (*effect, 44100.0, 16);
    setAllButEnabled ([] (int) { return 0.6f; });
    // 0.55 s at 44100 Hz is 24255 samples, enough for the 16 and then a full block of 24000, which
    // is 1500 times the prepared length.
    host.setBlockSizes ({ 16, 24000 });
    EXPECT_TRUE (isFinite (host.render (stereoNoise (0.55, 44100.0))));

    auto mono = toBuffer ({ noise (0.01) });
    juce::MidiBuffer midi;
    effect->processBlock (mono, midi);
    EXPECT_TRUE (isFinite (mono));
}

TEST_P (EveryEffect, StaysFiniteWithItsParametersAtTheirEnds)
{
    EffectHost host (*effect);

    // Bit n of a pattern is the end of every fourth parameter from n on.
    for (const auto pattern : { 0b0000, 0b1111, 0b0101, 0b1010, 0b0011, 0b1100 })
    {
        SCOPED_TRACE (pattern);
        // For 0b0011, parameters 0, 1, 4 and 5 go to the top and 2, 3, 6 and 7 to the bottom. One
        // effect serves all the patterns, so each change also starts from the one before.
        setAllButEnabled ([pattern] (int index) { return (float) ((pattern >> (index % 4)) & 1); });
        EXPECT_TRUE (isFinite (host.render (stereoNoise (0.12))));
        EXPECT_TRUE (isFinite (host.render (stereo (silence (0.04)))));
    }
}

TEST_P (EveryEffect, FollowsATempoRampAndMovingParametersWithoutAllocating)
{
    constexpr int numBlocks = 60;
    EffectHost host (*effect);
    const auto block = stereoNoise (host.getBlockSize() / defaultRate);
    host.render (block);
    host.takeAllocationCount();

    for (int step = 0; step < numBlocks; ++step)
    {
        // One sine cycle spans the 60 blocks: the tempo peaks at 175 in step 15 and is lowest, at
        // 65, in step 45.
        const auto turn = std::sin (juce::MathConstants<double>::twoPi * step / numBlocks);
        host.getPlayHead().bpm = 120.0 + 55.0 * turn;
        host.shareTransport();

        // Parameters join in for the second half, where turn is negative: at step 45 the even ones
        // stand at 0.2 and the odd ones at 0.8.
        if (step >= numBlocks / 2)
            setAllButEnabled ([=] (int index) { return 0.5f + (index % 2 == 0 ? 0.3f : -0.3f) * (float) turn; });

        ASSERT_TRUE (isFinite (host.render (block))) << step;
    }

    EXPECT_EQ (host.takeAllocationCount(), 0);
}

// GoogleTest needs unique test names made of letters and digits, hence the type's number.
INSTANTIATE_TEST_SUITE_P (Factory, EveryEffect, testing::ValuesIn (getEffectTypes()),
                          [] (const auto& row) { return "Type" + std::to_string ((int) row.param); });
} // namespace
} // namespace spinroll::test
