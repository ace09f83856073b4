/*
 * Runs audio through a chain of effect slots and checks its gain, and checks what a saved chain
 * brings back. A ChainProcessor holds the chain, a TestHost or an AudioThread renders through it,
 * and scenes, which are ValueTrees with an effectsChain child, carry its slots from one instance
 * to another. Loads may finish after the call that asks for them, so a test either settles before
 * it measures or looks on purpose at the time before. The tests on HostedPlugin do this with
 * installed VST3 plug-ins and are skipped where those are missing.
 */
#include "effects_host/ChainFixture.h"
#include "effects_host/EffectsReferencer.h"
#include "effects_host/PluginIdentity.h"
#include "plugin/SpinrollProcessor.h"

namespace spinroll::test
{
namespace
{
// 20 * log10 (0.5) is -6.0206, so an effect at this gain halves its input, and two in series leave
// 0.5 * 0.5 = 0.25.
constexpr float halfInDecibels = -6.0206f;

juce::ValueTree sceneOf (ChainProcessor& processor)
{
    juce::ValueTree scene ("scene");
    processor.chain().saveEffectsChain (scene);
    return scene;
}

// Gives an invalid tree where a child is missing, and that one has no properties, so a comparison
// or a count still works on it.
juce::ValueTree firstSlotOf (const juce::ValueTree& scene)
{
    return scene.getChildWithName ("effectsChain").getChildWithName ("effect0");
}

// An empty pluginName is used for an empty slot. numSlots may exceed the one slot described, and
// the three bytes in state just have to come back as they were.
juce::ValueTree sceneWith (const juce::String& pluginName, int numSlots = 1)
{
    return { "scene",
             {},
             { { "effectsChain",
                 { { "numOfEffects", numSlots } },
                 { { "effect0", { { "pluginName", pluginName }, { "state", "01 ab ff" } } } } } } };
}

class Chain : public testing::Test
{
protected:
    // The body runs before the members are destroyed, so boxes and menus left open go while the
    // processor still exists.
    ~Chain() override { dismissMenusAndAlerts(); }

    ChainProcessor processor;
    EffectsHost& chain = processor.chain();
    TestHost host { processor };
};

/** With ZamComp, which has one channel and a side chain, and ZamEQ2 among the known plug-ins. */
class HostedPlugin : public Chain
{
protected:
    void SetUp() override
    {
        if (! processor.scan ("ZamComp") || ! processor.scan ("ZamEQ2"))
            GTEST_SKIP() << "zam-plugins is not installed";
    }

    static MidiParam& makeupOf (ChainProcessor& owner) { return *owner.slot().getParameterByName ("Makeup"); }

    // Messages come first so that changed parameters have arrived. The last tenth of a second is
    // measured, after the ramps, with an input 40 dB below full scale, and both channels must
    // agree although the plug-in has one.
    static double measureLevel (TestHost& through)
    {
        deliverMessages();
        const auto output = through.render (stereo (sine (1000.0, 0.5, defaultRate, 0.01f)));
        EXPECT_LT (largestDifference (slice (channel (output, 0), 0.4, 0.5), slice (channel (output, 1), 0.4, 0.5)),
                   1.0e-6);
        return toDecibels (amplitudeAt (slice (channel (output), 0.4, 0.5), 1000.0) / 0.01);
    }
};
} // namespace

TEST_F (Chain, SlotsRunInSeriesUnderTheirOwnMixAndTheChains)
{
    processor.loadGain (halfInDecibels, 0);
    processor.loadGain (halfInDecibels, 2);
    EXPECT_NEAR (measureGain (host), 0.25, 0.001);

    chain.getEffect (0)->getMixParam().setParamValue (50.0f);
    // Half dry and half at 0.5 make 0.75, which slot 2 halves to 0.375. Mixed a second time, slot
    // 0 would give 0.875 instead of 0.75.
    EXPECT_NEAR (measureGain (host), 0.75 * 0.5, 0.001) << "an internal effect is mixed once";

    chain.getEffect (2)->getEnabledParam().setParamValue (0.0f);
    chain.getMixParam().setParamValue (50.0f);
    EXPECT_NEAR (measureGain (host), 0.5 * 0.75 + 0.5, 0.001);

    // Taken once to drop the count of the loads and renders so far. The sizes then include an
    // empty block and one of blockHeadroom times the host's block size, with a MIDI event waiting.
    host.takeAllocationCount();
    host.addMidi (juce::MidiMessage::controllerEvent (1, 7, 100));
    host.setBlockSizes ({ 1, 0, 511, 64, InternalPlugin::blockHeadroom * host.getBlockSize() });
    measureGain (host);
    EXPECT_EQ (host.takeAllocationCount(), 0);
}

TEST_F (Chain, AChainAtRestComesBackOnceItsMixMovesWhicheverWayItMoves)
{
    measureGain (host);
    ASSERT_TRUE (chain.restsOnSilence());

    // Each leaves the mix somewhere else than the one before.
    const std::vector<std::pair<const char*, std::function<void()>>> moves {
        { "turned round", [&] { chain.getMixParam().setInverted (true); } },
        { "to half", [&] { chain.getMixParam().setParamValue (50.0f); } },
        { "switched off", [&] { chain.getEnableParam().setParamValue (0.0f); } },
    };

    for (const auto& [how, move] : moves)
    {
        SCOPED_TRACE (how);
        move();
        // The move alone must end the rest, before a block is rendered; the render after it lets
        // the mix arrive, and the chain rests again.
        EXPECT_FALSE (chain.restsOnSilence());
        measureGain (host);
        EXPECT_TRUE (chain.restsOnSilence());
    }
}

TEST_F (Chain, SlotsThatRestedEmptyAreHeardOnceFilledAndWhereverTheyAreMoved)
{
    processor.loadGain (0.0f, 2);
    EXPECT_NEAR (measureGain (host), 1.0, 0.001);

    processor.loadGain (halfInDecibels, 0);
    EXPECT_NEAR (measureGain (host), 0.5, 0.001);

    chain.swapEffects (0, 1);
    EXPECT_NEAR (measureGain (host), 0.5, 0.001);
    EXPECT_EQ (chain.getEffect (0)->getInternalPlugin(), nullptr);

    chain.getEffect (1)->getMixParam().setParamValue (0.0f);
    EXPECT_NEAR (measureGain (host), 1.0, 0.001) << "the moved slot is the one that runs";

    processor.loadGain (halfInDecibels, 0);
    EXPECT_NEAR (measureGain (host), 0.5, 0.001);

    host.takeAllocationCount();
    measureGain (host);
    EXPECT_EQ (host.takeAllocationCount(), 0);
}

TEST_F (Chain, AChainThatRestedEmptyTellsOfTheLoadOfAnEffectItIsThenGiven)
{
    host.renderSilence (0.1);
    EXPECT_FALSE (chain.isLoading());

    juce::WaitableEvent loadMayEnd;
    auto* effect = new ProbeProcessor (true);
    // Holds the load up until the test signals, so that the chain can be observed while it loads.
    effect->onLoad = [&] { loadMayEnd.wait(); };
    chain.loadEffect (effect);
    host.renderSilence (0.1);
    EXPECT_FALSE (chain.isLoading());

    restore (*effect, stateOf (*effect));
    EXPECT_TRUE (waitUntil ([&] { return (host.renderSilence (0.01), chain.isLoading()); }));
    EXPECT_TRUE (processor.isLoading());

    loadMayEnd.signal();
    effect->waitUntilIdle();
    EXPECT_FALSE (chain.isLoading());
}

TEST_F (Chain, SwitchingRampsAndRemovingDoesNotClick)
{
    processor.loadGain (-100.0f);
    host.setBlockSizes ({ 50 });
    const auto input = constant (0.5f, 0.1);

    // At 48 kHz the chain's switch ramps over 2400 samples, 50 ms, and a slot's over 1000. Blocks
    // of 50 divide both, so a ramp's middle and end fall on block borders. With the gain at -100
    // dB the output climbs from about 0 to 0.5 and passes 0.25 halfway.
    for (const auto& [power, rampSamples] :
         { std::pair (&chain.getEnableParam(), 2400u), { &chain.getEffect (0)->getEnabledParam(), 1000u } })
    {
        measureGain (host);
        power->setParamValue (0.0f);
        const auto output = host.render (input);
        EXPECT_NEAR (output[rampSamples / 2], 0.25f, 0.001f);
        EXPECT_EQ (output[rampSamples], 0.5f);
        power->setParamValue (1.0f);
    }

    host.render (input);
    processor.slot().destroyPlugin();
    const auto output = host.render (input);
    // The first sample counts as a step from silence. A straight ramp up to 0.5 passes if it takes
    // more than 100 samples; a cut would step by 0.5.
    EXPECT_LT (std::max<double> (output.front(), largestStep (output)), 0.005);
    EXPECT_EQ (output.back(), 0.5f);
    EXPECT_EQ (processor.slot().param (0).getName(), "p.0");
}

TEST_F (Chain, LoadsFillFreeSlotsAndControlsHaveIds)
{
    for (int i = 0; i < 5; ++i)
        chain.loadEffect (std::make_unique<juce::PluginDescription> (processor.findKnown ("Gain")));

    processor.settle();
    ASSERT_EQ (chain.getNumSlots(), 5);
    EXPECT_TRUE (chain.getLastEffect()->isLoaded());

    chain.removeEffect (chain.getEffect (0));
    deliverMessages();
    chain.swapEffects (0, 1);
    EXPECT_EQ (chain.getEffectWithName ("Effect"), 1);
    // Ids start at 2000 and give each slot 50: 2050 is the first of slot 1, now empty, and 2103 is
    // parameter 3 of slot 2, since 2000 + 2 * 50 + 3 = 2103.
    EXPECT_EQ (chain.getControlParameterName (2000), "Gain");
    EXPECT_EQ (chain.getControlParameterName (2050), "hmmm");
    EXPECT_EQ (chain.getControlParameter (2103), &chain.getEffect (2)->param (3));
    EXPECT_EQ (chain.getControlParameter (2999), nullptr);
    EXPECT_EQ (chain.getEffectsAsMenu (2000).getNumItems(), 6);
}

TEST_F (Chain, AStateEmptiesSurplusSlotsAndAsksForAtMostTwelve)
{
    processor.loadGain (halfInDecibels, 3);
    chain.loadEffectsChain (sceneWith ({}, 2));
    processor.settle();
    EXPECT_EQ (chain.getNumSlots(), 4);
    EXPECT_FALSE (processor.slot (3).isLoaded());

    chain.loadEffectsChain (sceneWith ({}, 40));
    EXPECT_EQ (chain.getNumSlots(), 12);
}

TEST_F (Chain, ASaveBeforeThePluginExistsKeepsItAndALaterStateCancelsIt)
{
    processor.loadGain (halfInDecibels);
    const auto saved = sceneOf (processor);

    ChainProcessor other;
    other.chain().loadEffectsChain (saved);
    // The effect must still be on its way here, or the save would not show that a pending state is
    // kept.
    ASSERT_FALSE (other.slot().isLoaded());
    EXPECT_TRUE (sceneOf (other).isEquivalentTo (saved));

    other.chain().loadEffectsChain (juce::ValueTree ("scene"));
    other.settle();
    EXPECT_FALSE (other.slot().isLoaded());
    EXPECT_EQ (firstSlotOf (sceneOf (other)).getNumProperties(), 0);
}

TEST_F (Chain, AMissingOrBrokenPluginLeavesAnEmptySlotThatKeepsItsState)
{
    juce::PluginDescription broken;
    broken.name = "Broken";
    broken.pluginFormatName = "VST3";
    broken.fileOrIdentifier = homeFolder().getChildFile ("Broken.vst3").getFullPathName();
    broken.uniqueId = 77;
    processor.shared->getKnownPlugins().addType (broken);

    // One name is unknown, one is known but has no file, and one names an internal effect that
    // does not exist. The slot holds a gain before each, so the failed load has to empty it.
    for (const auto& name : { juce::String ("VST3-Gone-1234-5678"), broken.createIdentifierString(),
                              juce::String ("custom-Unknown-0-7777") })
    {
        SCOPED_TRACE (name);
        processor.loadGain (halfInDecibels);
        chain.loadEffectsChain (sceneWith (name));
        processor.settle();

        EXPECT_FALSE (processor.slot().isLoaded());
        EXPECT_NEAR (measureGain (host), 1.0, 0.001);
        EXPECT_TRUE (firstSlotOf (sceneOf (processor)).isEquivalentTo (firstSlotOf (sceneWith (name))));
    }

    // Picked by the user instead, it leaves the slot as it was, and says so in a box that does not hold the load up.
    processor.loadGain (halfInDecibels);
    const auto numBoxesBefore = juce::ModalComponentManager::getInstance()->getNumModalComponents();
    processor.load ("Broken");
    EXPECT_TRUE (waitUntil (
        [&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > numBoxesBefore; }))
        << numBoxesBefore;
    EXPECT_NEAR (measureGain (host), 0.5, 0.001);
    EXPECT_TRUE (identifies (firstSlotOf (sceneOf (processor))["pluginName"], processor.findKnown ("Gain")));
}

TEST_F (Chain, AnInternalEffectIsFoundByItsTypeUnderAnyName)
{
    const auto found = findSavedPlugin (processor.shared->getKnownPlugins(), "custom-MultiBand EQ-1a2b3c-5");
    EXPECT_EQ (found.value_or (juce::PluginDescription()).name, "Multi Band EQ");
}

TEST_F (Chain, ASlotsMidiMappingIsSavedAndDrivesTheEffect)
{
    juce::ValueTree settings ("settings");
    // The chain writes into the tree it is given here, which is why the wait can look for the
    // mapping in settings before saveMap runs.
    chain.loadMap (settings);
    processor.slot().param (0).mapNextMidi();
    host.addMidi (juce::MidiMessage::controllerEvent (1, 20, 64));
    ASSERT_TRUE (host.renderUntil ([&] { return settings.toXmlString().contains ("midiValueNormalized"); }));
    chain.saveMap (settings);

    ChainProcessor other;
    other.chain().loadMap (settings.createCopy());
    // The map goes in before the effect, as it belongs to the slot; controller 20 at 0 then takes
    // the gain to its lowest.
    other.loadGain (0.0f);
    TestHost otherHost (other);
    otherHost.addMidi (juce::MidiMessage::controllerEvent (1, 20, 0));
    EXPECT_NEAR (measureGain (otherHost), 0.0, 0.001);
}

TEST_F (Chain, AReferenceFollowsItsChainUnlessLockedAndNoticesItsEnd)
{
    auto other = std::make_unique<EffectsHost> (nullptr);
    other->setHostDisplayName ("Other");
    EffectsReferencer reference (&chain);

    reference.setLocked (true);
    reference.setEffectsHost (other.get());
    EXPECT_EQ (reference.getEffectsHost(), &chain);

    reference.setLocked (false);
    reference.setEffectsHost (other.get());
    EXPECT_EQ (reference.getEffectHostName(), "Other");
    other.reset();
    EXPECT_EQ (reference.getEffectHostName(), "none");
}

TEST_F (HostedPlugin, IsHeardChangedThroughItsMirrorsAndRestored)
{
    processor.load ("ZamComp");
    ASSERT_TRUE (processor.slot().isLoaded());
    host.setBlockSizes ({ 512, 3, 2000 });
    EXPECT_NEAR (measureLevel (host), 0.0, 0.1);

    const auto& sources = processor.slot().getPlugin()->getParameters();

    for (int i = 0; i < sources.size(); ++i)
        EXPECT_NEAR (processor.slot().param (i).getValue(), sources[i]->getValue(), 1.0e-5f)
            << sources[i]->getName (20);

    EXPECT_EQ (makeupOf (processor).getMaxRange().getRange(), juce::Range (0.0f, 30.0f));
    EXPECT_EQ (makeupOf (processor).getUnits(), "dB");
    EXPECT_EQ (chain.getEffect (0)->param (10).getId().toString(), "plugEffectParam11");

    makeupOf (processor).setParamValue (12.0f);
    EXPECT_NEAR (measureLevel (host), 12.0, 0.1);
    EXPECT_TRUE (firstSlotOf (sceneOf (processor))["state"].toString().matchesWildcard ("?? ?? ?? *", false));

    ChainProcessor restored;
    TestHost restoredHost (restored);
    restore (restored, stateOf (processor));
    restored.settle();
    ASSERT_TRUE (restored.slot().isLoaded());
    EXPECT_NEAR (makeupOf (restored).getParamValue(), 12.0f, 0.01f);
    EXPECT_NEAR (measureLevel (restoredHost), 12.0, 0.1);

    // Now from the plug-in to its mirror: 0.1 of the range from 0 to 30 dB is 3 dB.
    sources[processor.slot().indexOfParam (&makeupOf (processor))]->setValueNotifyingHost (0.1f);
    EXPECT_NEAR (makeupOf (processor).getParamValue(), 3.0f, 0.01f);
}

TEST_F (HostedPlugin, InTheDecksChainComesBackInANewInstrument)
{
    const auto clip =
        writeWav (homeFolder().getChildFile ("tone.wav"), stereo (sine (1000.0, 2.0, defaultRate, 0.01f)));
    const auto slotOf = [] (SpinrollProcessor& instrument)
    { return instrument.getDeck().getEffectsHost()->getPluginRef (0); };

    // Gives the level of the clip in dB, from the last 0.3 s of 0.8 s played. The volume and the
    // clip are the same at each call, so in a difference of two results both drop out and the
    // effect's gain remains.
    const auto measureClip = [] (SpinrollProcessor& instrument)
    {
        TestHost through (instrument);
        EXPECT_TRUE (
            through.renderUntil ([&] { return ! instrument.isBusy() && instrument.getPlayer (0).hasSamples(); }));
        deliverMessages();

        // A clip is normalised when it is loaded, and would reach the soft clip.
        instrument.outNode.volume.setParamValue (-30.0f);
        instrument.getPlayer (0).play (0, 1.0f, false);
        return toDecibels (rms (slice (through.renderSilence (0.8), 0.5, 0.8)));
    };

    const auto instrument = SpinrollProcessor::create();
    ASSERT_TRUE (waitUntil ([&] { return ! instrument->isBusy(); }));
    instrument->getPlayer (0).loadAudio (clip);
    const auto dry = measureClip (*instrument);
    ASSERT_GT (dry, -70.0);

    slotOf (*instrument)->loadPlugin (processor.findKnown ("ZamComp"), true);
    deliverMessages();
    slotOf (*instrument)->getParameterByName ("Makeup")->setParamValue (9.0f);
    EXPECT_NEAR (measureClip (*instrument) - dry, 9.0, 0.1);
    // Nothing here closes the editor again before the state is saved or the instrument goes.
    showExternalEditor (*slotOf (*instrument));

    const auto restored = SpinrollProcessor::create();
    restore (*restored, stateOf (*instrument));
    EXPECT_NEAR (measureClip (*restored) - dry, 9.0, 0.1);
}

TEST_F (HostedPlugin, DoesNotGetTheStoredSceneOfAnotherPlugin)
{
    processor.loadGain (halfInDecibels);
    // A mix of 0 is stored for the gain. Were it given to ZamComp, its make-up would not be heard
    // and the level would read 0 dB in place of 6.
    chain.getEffect (0)->getMixParam().setParamValue (0.0f);
    chain.loadEffectsChain (sceneOf (processor));
    processor.settle();

    processor.slot().loadPlugin (processor.findKnown ("ZamComp"), false);
    processor.settle();
    makeupOf (processor).setParamValue (6.0f);
    EXPECT_NEAR (measureLevel (host), 6.0, 0.1);
}

TEST_F (HostedPlugin, ASaveThatTheMessageThreadWaitsForEndsWithTheLastKnownState)
{
    processor.load ("ZamComp");
    const auto known = sceneOf (processor);

    juce::ValueTree saved;
    // The join blocks the message thread, so the save on the other thread cannot have it do
    // anything and must finish with what was last known.
    std::thread ([&] { saved = sceneOf (processor); }).join();
    EXPECT_TRUE (saved.isEquivalentTo (known));
}

TEST_F (HostedPlugin, AreLoadedSwappedSavedAndRemovedWhileAudioRuns)
{
    AudioThread audio (host, stereo (sine (440.0, 1.0)), AudioThread::Pace::flatOut);
    processor.loadGain (-3.0f, 1);
    const auto state = stateOf (processor);

    // Set to false when the saver's loop has ended. The test can then deliver messages until it
    // reads false, where a join would block the thread that the save may need.
    std::atomic<bool> isSaving { true };
    std::jthread saver (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
                stateOf (processor);

            isSaving = false;
        });

    for (int round = 0; round < 4; ++round)
    {
        for (const auto* name : { "Gain", "ZamComp", "ZamEQ2", "Gain" })
        {
            processor.slot().loadPlugin (processor.findKnown (name), true);
            audio.waitForBlocks (3);
            // Moves what was just asked for to slot 1, so the next load goes into the other slot
            // while this one may still be loading.
            chain.swapEffects (0, 1);
        }

        processor.slot (1).removePlugin();
        audio.waitForBlocks (3);
        // Comes last among the changes of a round, so in the end the chain has to hold slot 0
        // empty and slot 1 at -3 dB.
        restore (processor, state);
        audio.waitForBlocks (3);
    }

    // The save may be waiting for the message thread.
    saver.request_stop();
    ASSERT_TRUE (waitUntil ([&] { return ! isSaving; }));
    processor.settle();

    EXPECT_TRUE (audio.wasAlwaysFinite());
    EXPECT_FALSE (processor.slot (0).isLoaded());
    EXPECT_NEAR (processor.slot (1).param (0).getParamValue(), -3.0f, 0.01f);
}
} // namespace spinroll::test
