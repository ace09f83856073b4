/*
 * Runs three checks of editors and native views on each type that getEffectTypes() returns, so a
 * type added there is covered without new code here. The fixture hosts the effect and feeds it
 * from an audio thread while the test body works on the views. The bodies alternate between
 * waiting for blocks and delivering messages, so that audio and queued messages both get their
 * turn before anything is checked. The saved state and a count of change messages then show
 * whether a view disturbed its effect.
 */
#include "effects/EffectRig.h"
#include "plugin/EffectFactory.h"
#include "ui/UiFixtures.h"
#include "ui/frame/AP_Editor.h"

namespace spinroll::test
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

// Parsing the saved bytes into a tree lets two states be compared by properties and children
// instead of byte by byte, and lets a failure print them as XML.
juce::ValueTree savedStateOf (InternalPlugin& effect)
{
    juce::MemoryBlock data;
    effect.getStateInformation (data);
    return juce::ValueTree::readFromData (data.getData(), data.getSize());
}

/** An effect with a stereo tone running through it, on a transport that plays, as it is when a user opens its editor.
 */
class EveryEditor : public UiTest,
                    public testing::WithParamInterface<Type>
{
protected:
    // The order of these members matters: the trace reads the effect's name, the host refers to
    // the effect and the audio thread to the host. Destruction runs backwards, so the audio thread
    // goes before what it uses.
    const std::unique_ptr<InternalPlugin> effect = InternalPlugin::CreatePluginInstance (GetParam());
    const testing::ScopedTrace trace { __FILE__, __LINE__, effect->getName().toStdString() };
    EffectHost host { *effect };
    AudioThread audio { host, stereo (sine (330.0, 1.0, defaultRate, 0.5f)) };
};
} // namespace

TEST_P (EveryEditor, OpensAtAnySizePaintsAndClosesWithoutChangingTheEffect)
{
    audio.waitForBlocks (20);
    deliverMessages();
    const auto before = savedStateOf (*effect);

    // The second round opens an editor on an effect whose first editor is already gone, so
    // leftovers of that one get a chance to show.
    for (int round = 0; round < 2; ++round)
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (effect->createEditor());
        ASSERT_NE (editor, nullptr);
        const auto natural = editor->getBounds();
        EXPECT_GT (natural.getWidth(), 0);
        EXPECT_GT (natural.getHeight(), 0);

        WindowRig window (*editor);
        audio.waitForBlocks (10);
        deliverMessages();
        window.takePicture();

        // The last entry restores the natural size, so the pointer moves below meet a normal
        // layout.
        for (const auto size : { juce::Point { 0, 0 },
                                 { 1, 1 },
                                 { 37, 23 },
                                 { natural.getWidth() / 2, natural.getHeight() / 2 },
                                 { natural.getWidth() * 2, natural.getHeight() * 2 },
                                 { natural.getWidth(), natural.getHeight() } })
        {
            SCOPED_TRACE (size.toString().toStdString());
            editor->setSize (size.x, size.y);
            audio.waitForBlocks (2);
            deliverMessages();
            window.takePicture();
        }

        window.moveTo ({ 10.0f, 10.0f });
        window.moveTo (window.centreOf (*editor));
        deliverMessages();
    }

    audio.waitForBlocks (5);
    deliverMessages();
    EXPECT_TRUE (savedStateOf (*effect).isEquivalentTo (before)) << "before:\n"
                                                                 << before.toXmlString() << "\nafter:\n"
                                                                 << savedStateOf (*effect).toXmlString();
}

TEST_P (EveryEditor, AtRestSetsOffNoStreamOfChangeMessages)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    const std::unique_ptr<juce::AudioProcessorEditor> editor (effect->createEditor());
    WindowRig window (*editor);
    audio.waitForBlocks (20);
    deliverMessages();

    Counter counter;
    effect->addChangeListener (&counter);
    audio.waitForBlocks (60);
    deliverMessages();
    // The effect belongs to the fixture and outlives the counter, so the listener has to be
    // detached before this body ends.
    effect->removeChangeListener (&counter);
    EXPECT_LE (counter.count, 1);
}

TEST_P (EveryEditor, NativeViewCopesWithAnySizeAndAnUnpreparedEffect)
{
    // The fixture's own effect is already hosted, so a second one is created here and given
    // neither host nor audio.
    const auto unprepared = InternalPlugin::CreatePluginInstance (GetParam());
    const std::unique_ptr<juce::Component> view (unprepared->createNativeUI());
    ASSERT_NE (view, nullptr);

    for (const auto size : { juce::Point { 0, 0 }, { 3, 200 }, { 200, 3 }, { 1500, 900 } })
    {
        view->setSize (size.x, size.y);

        // As a window paints it: JUCE paints no component that has no area.
        if (! view->getLocalBounds().isEmpty())
        {
            juce::Image canvas (juce::Image::ARGB, size.x, size.y, true);
            juce::Graphics g (canvas);
            view->paintEntireComponent (g, true);
        }
    }
}

// GoogleTest wants unique names of plain letters and digits, which the type's number provides.
INSTANTIATE_TEST_SUITE_P (Factory, EveryEditor, testing::ValuesIn (getEffectTypes()),
                          [] (const auto& info) { return "Type" + std::to_string ((int) info.param); });

} // namespace spinroll::test
