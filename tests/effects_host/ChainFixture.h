#pragma once

#include "core/ProbeProcessor.h"
#include "effects_host/EffectsHost.h"
#include "effects_host/QM_PluginFormatManager.h"
#include "effects_host/views/PluginWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace spinroll::test
{
/** A master that passes audio to its chain and saves that chain with its state, as the deck does. */
class ChainProcessor : public InternalPlugin
{
public:
    ChainProcessor()
    {
        requestDefaultPreset = false;
        initParams();
        setAsMasterProcessor (true);
        settle();
    }

    ~ChainProcessor() override { stopLoadThreads(); }

    const juce::String getName() const override { return "Chain"; }
    juce::Component* createNativeUI() override { return nullptr; }
    void prepareToPlay_internal (double, int) override {}
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    void loadScene (juce::ValueTree scene) override { chain().loadEffectsChain (scene); }
    void saveScene (juce::ValueTree scene) override { chain().saveEffectsChain (scene); }

    EffectsHost& chain() const { return *getEffectsHost(); }
    PluginReferencer& slot (int index = 0) const { return *chain().getPluginRef (index); }

    /** Waits until everything that has been asked of it and of its effects has loaded. */
    void settle()
    {
        ASSERT_TRUE (waitUntil ([this] { return ! isBusy(); }));
        deliverMessages();

        for (int i = 0; i < chain().getNumSlots(); ++i)
            EXPECT_TRUE (waitUntil (
                [&] { return slot (i).getInternalPlugin() == nullptr || ! slot (i).getInternalPlugin()->isBusy(); }));

        deliverMessages();
    }

    juce::PluginDescription findKnown (const juce::String& name) const
    {
        for (const auto& known : shared->getKnownPlugins().getTypes())
            if (known.name == name)
                return known;

        ADD_FAILURE() << name << " is not a known plug-in";
        return {};
    }

    void load (const juce::String& name, int index = 0)
    {
        slot (index).loadPlugin (findKnown (name), true);
        settle();
    }

    InternalPlugin& loadGain (float decibels, int index = 0)
    {
        load ("Gain", index);
        slot (index).param (0).setParamValue (decibels);
        return *slot (index).getInternalPlugin();
    }

    /** Scans one of the installed VST3 bundles of Debian's zam-plugins. False where they are not installed. */
    bool scan (const juce::String& name) const
    {
        QM_PluginFormatManager formats;
        juce::OwnedArray<juce::PluginDescription> found;
        auto& format = *formats.getFormat (0);
        const auto locations = format.getDefaultLocationsToSearch();

        for (int i = 0; i < locations.getNumPaths() && found.isEmpty(); ++i)
            if (const auto bundle = locations[i].getChildFile (name + ".vst3"); bundle.exists())
                shared->getKnownPlugins().scanAndAddFile (bundle.getFullPathName(), true, found, format);

        return ! found.isEmpty();
    }
};

/** What a steady input has been multiplied by, once every ramp has ended. */
inline double measureGain (TestHost& host)
{
    constexpr float level = 0.1f;
    return host.render (constant (level, 0.4, host.getSampleRate())).back() / level;
}

/** The libraries that another maker's editor loads keep memory when they are unloaded, which is no leak of ours. A
    graphics driver that such an editor loads, for one, goes again when the editor closes its display, from another
    thread and after the editor has drawn; what the driver's globals pointed to is then taken for leaked at exit. So
    every library loaded by then stays for the rest of the process.
*/
inline void showExternalEditor (PluginReferencer& slot)
{
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler theirLeaks;
#endif

    slot.showPlugUI();
    deliverMessages();

#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr (
        [] (dl_phdr_info* library, size_t, void*)
        {
            if (library->dlpi_name != nullptr && library->dlpi_name[0] != 0)
                dlopen (library->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);

            return 0;
        },
        nullptr);
#endif
}

inline void dismissMenusAndAlerts()
{
    juce::PopupMenu::dismissAllActiveMenus();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    deliverMessages();
}
} // namespace spinroll::test
