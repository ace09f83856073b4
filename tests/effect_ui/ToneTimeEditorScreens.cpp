#include "effects/EffectRig.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

/** An effect in its frame, with a tone running through it on a playing transport. */
class ToneTimeEditorScreens : public UiTest,
                              public testing::WithParamInterface<Type>
{
protected:
    /** A tone that swells and fades, so that the scopes and levels move. */
    static juce::AudioBuffer<float> swellingTone()
    {
        auto left = sine (220.0, 1.0, defaultRate, 0.8f), right = sine (331.0, 1.0, defaultRate, 0.6f);

        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto swell = static_cast<float> (
                0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) left.size()));
            left[i] *= swell;
            right[i] *= 1.0f - 0.5f * swell;
        }

        return toBuffer ({ left, right });
    }

    void show (juce::Component& frame, const juce::String& name)
    {
        WindowRig window (frame);
        audio.waitForBlocks (40);
        deliverMessages();
        runMessageLoopFor (300);
        window.savePicture (name);
    }

    const std::unique_ptr<InternalPlugin> effect = InternalPlugin::CreatePluginInstance (GetParam());
    EffectHost host { *effect };
    AudioThread audio { host, swellingTone() };
};
} // namespace

TEST_P (ToneTimeEditorScreens, EditorInItsFrame)
{
    const std::unique_ptr<juce::AudioProcessorEditor> frame (effect->createEditor());
    show (*frame, "tone-time-" + effect->getName().removeCharacters (" ").toLowerCase());

    if (const std::unique_ptr<juce::Component> view (effect->createNativeUI());
        view->getProperties()[ViewProperty::miniview])
    {
        frame->setSize (frame->getWidth() * 2 / 3, frame->getHeight() * 2 / 3);
        show (*frame, "tone-time-" + effect->getName().removeCharacters (" ").toLowerCase() + "-compact");
    }
}

INSTANTIATE_TEST_SUITE_P (Share, ToneTimeEditorScreens,
                          testing::Values (Type::flanger, Type::chorus, Type::tremolo, Type::vibrato, Type::stereoizer,
                                           Type::vocoder),
                          [] (const auto& info) { return "Type" + std::to_string ((int) info.param); });

} // namespace spinroll::test
