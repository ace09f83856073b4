/*
 * Gives the tests a small concrete plug-in: a gain, four parameters that differ in how they are
 * saved, an optional nested plug-in and a hook that runs inside a load. The two functions at the
 * end take a processor's state out and put it back as a host would. A restore may still be loading
 * when it returns, so a test calls waitUntilIdle before it reads what was loaded.
 */
#pragma once

#include "core/InternalPlugin.h"
#include "support/TestRig.h"

namespace spinroll::test
{

/** A processor that multiplies by its "Level" and lets a test watch or hold up its loads. */
class ProbeProcessor : public InternalPlugin
{
public:
    // These are indices into the parameter list, so their order has to match the addParam calls in
    // the constructor.
    enum Param
    {
        level,
        depth,
        hostOnly,
        settingsOnly
    };

    explicit ProbeProcessor (bool asMaster = false)
    {
        addParam ({ .id = "Level", .end = 4.0f, .value = 1.0f, .defaultValue = 1.0f });
        addParam ({ .id = "Depth", .end = 100.0f });
        addParam ({ .id = "Host Only", .end = 10.0f }).setSaveMode (MidiParam::SaveMode::hostAndSettings);
        addParam ({ .id = "Settings Only", .end = 10.0f }).setSaveMode (MidiParam::SaveMode::settingsOnly);
        initParams();

        if (asMaster)
        {
            setAsMasterProcessor (true);
            waitUntilIdle();
        }
    }

    // Loads are stopped here because member and onLoad, which a load uses, are destroyed before
    // the base class destructor runs.
    ~ProbeProcessor() override { stopLoadThreads(); }

    const juce::String getName() const override { return "Probe 1"; }
    juce::Component* createNativeUI() override { return nullptr; }
    void prepareToPlay_internal (double, int) override {}

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        buffer.applyGain (valueOf (level) * sceneGain);
    }

    void loadScene (juce::ValueTree scene) override
    {
        sceneGain = scene.getProperty ("sceneGain", 1.0f);

        if (member != nullptr)
            member->loadFromTree (scene);

        // The hook comes last, so a test that blocks in it holds the load open after the gain and
        // the member have been set.
        if (onLoad != nullptr)
            onLoad();
    }

    void saveScene (juce::ValueTree scene) override
    {
        scene.setProperty ("sceneGain", sceneGain, nullptr);

        if (member != nullptr)
            member->saveToTree (scene);
    }

    void waitUntilIdle()
    {
        // A failed ASSERT leaves only this function; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE (waitUntil ([this] { return ! isBusy(); }));
    }

    /** Deliberately not atomic: the thread sanitiser objects if a load and a block ever meet. */
    float sceneGain = 1.0f;
    std::unique_ptr<InternalPlugin> member;
    std::function<void()> onLoad;
};

inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    return data;
}

inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& data)
{
    processor.setStateInformation (data.getData(), (int) data.getSize());
}

} // namespace spinroll::test
