/*
 * Saves pictures of each listed effect's editor while a tone runs through the effect. The fixture
 * chains effect, Stage, host and audio thread, so the sound passes through the effect on a
 * transport that Stage moves from the host's play head. The test opens the framed editor, lets
 * blocks and messages flow, and saves the result; the visualiser gets two more pictures, and
 * effects marked for a mini view get a smaller one.
 */
#include "effect_ui/AudioVisualUI.h"
#include "effects/EffectRig.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

/** Runs an effect as a slot does, after moving the shared transport from the host as the instrument does. */
class Stage : public InternalPlugin
{
public:
    explicit Stage (InternalPlugin& effectToRun) : effect (effectToRun)
    {
        requestDefaultPreset = false;
        initParams();
        effect.enabled.setParamValue (1.0f);
    }

    ~Stage() override { stopLoadThreads(); }

    const juce::String getName() const override { return "Stage"; }
    juce::Component* createNativeUI() override { return nullptr; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override
    {
        shared->setRateAndBlockSize (sampleRate, blockSize);
        effect.prepareToPlay (sampleRate, blockSize);
    }

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // The order matters: the transport takes the host's position first and the effect is then
        // pointed at it, so the block is processed at its own position and not at that of the
        // block before.
        shared->getTransport().updateFromDAW (getPlayHead());
        effect.setPlayHead (&shared->getTransport());
        effect.processBlock (buffer, midi);
    }

private:
    InternalPlugin& effect;
};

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
            // Runs from 0 at the start through 1 in the middle and back towards 0. Halfway, the
            // left peaks near 0.8 while the right is halved to about 0.3.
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

    // Each member uses the one above it, so they must be built in this order; on the way down the
    // audio thread goes first, while the effect it runs still exists.
    const std::unique_ptr<InternalPlugin> effect = InternalPlugin::CreatePluginInstance (GetParam());
    Stage stage { *effect };
    TestHost host { stage };
    AudioThread audio { host, swellingTone() };
};
} // namespace

TEST_P (ToneTimeEditorScreens, EditorInItsFrame)
{
    const std::unique_ptr<juce::AudioProcessorEditor> frame (effect->createEditor());
    show (*frame, "tone-time-" + effect->getName().removeCharacters (" ").toLowerCase());

    if (auto* visualiser = findChild<AudioVisualUI> (*frame))
    {
        // The selector lies on top of the views.
        auto* selector = dynamic_cast<juce::ComboBox*> (visualiser->getChildren().getLast());
        ASSERT_NE (selector, nullptr);

        for (const auto& [choice, name] :
             { std::pair { AudioVisualUI::fft, "fft" }, { AudioVisualUI::histogram, "histogram" } })
        {
            selector->setSelectedId (choice, juce::sendNotificationSync);
            audio.waitForBlocks (100); // the spectrogram fills over the measure
            show (*frame, juce::String ("tone-time-audiovisual-") + name);
        }
    }

    // The view is made to read its property; a view without that property yields a void value,
    // which counts as false.
    if (const std::unique_ptr<juce::Component> view (effect->createNativeUI());
        view->getProperties()[ViewProperty::miniview])
    {
        // Multiplying before dividing matters in whole numbers: 500 wide becomes 333, whereas 2 /
        // 3 alone would be 0.
        frame->setSize (frame->getWidth() * 2 / 3, frame->getHeight() * 2 / 3);
        show (*frame, "tone-time-" + effect->getName().removeCharacters (" ").toLowerCase() + "-compact");
    }
}

INSTANTIATE_TEST_SUITE_P (Share, ToneTimeEditorScreens,
                          testing::Values (Type::flanger, Type::chorus, Type::tremolo, Type::vibrato, Type::stereoizer,
                                           Type::vocoder, Type::overdrive, Type::zestico, Type::audioVisual,
                                           Type::bitCrusher, Type::delay, Type::reverb),
                          [] (const auto& info) { return "Type" + std::to_string ((int) info.param); });

} // namespace spinroll::test
