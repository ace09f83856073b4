/*
 * Saves pictures of the editors of four dynamics effects while audio runs through them; the test
 * itself compares nothing with them. It builds one effect per case, feeds it a beat from an audio
 * thread, and lets blocks and then messages pass before each picture. Editors with further views
 * or a compact form yield extra pictures.
 */
#include "effects/EffectRig.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/dynamics/EnvFollowerProcessor.h"
#include "effects/dynamics/MBandCompressorProcessor.h"
#include "effects/dynamics/SpectrafoldAP.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
struct Screen
{
    const char* name;
    // A factory, so that the effect is built inside its test, with the shared data already held,
    // and not while the static table is initialised.
    std::function<std::unique_ptr<InternalPlugin>()> make;
};

const Screen screens[] {
    { "compressor",
      []
      {
          auto compressor = std::make_unique<CompressorProcessor>();
          compressor->param (CompressorProcessor::threshold).setParamValue (-30.0f);
          compressor->setMidSideMode (true);
          return compressor;
      } },
    { "envelope-follower", [] { return std::make_unique<EnvFollowerProcessor>(); } },
    { "multiband-compressor", [] { return std::make_unique<MBandCompressorProcessor>(); } },
    { "spectrafold", [] { return std::make_unique<SpectrafoldAP>(); } },
};

/** A beat of loud and soft notes, so that the dynamics have something to act on. */
juce::AudioBuffer<float> beat()
{
    auto signal = sine (110.0, 2.0, defaultRate, 0.9f);

    // At 48000 samples a second a note lasts about 0.23 s. One in four is at full level, and the
    // others step through 0.15, 0.25 and 0.35 of it, changing every 2000 samples.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] *= (i / 11025) % 4 == 0 ? 1.0f : 0.15f + 0.1f * (float) ((i / 2000) % 3);

    auto input = stereo (signal);
    // The channels differ in level, which leaves a side signal for the compressor's mid-side mode.
    input.applyGain (1, 0, input.getNumSamples(), 0.7f);
    return input;
}

class DynamicsEditorScreens : public testing::TestWithParam<Screen>
{
protected:
    DynamicsEditorScreens() { StyleSheet::setDefaultSeed (darkSeed); }

    juce::SharedResourcePointer<MySharedData> shared;
};
} // namespace

TEST_P (DynamicsEditorScreens, InItsFrameWithAudioRunning)
{
    const auto effect = GetParam().make();
    EffectHost host (*effect);
    AudioThread audio (host, beat());
    // Locals are destroyed in reverse order, so the frame goes before the audio thread, the host
    // and the effect it shows.
    std::unique_ptr<juce::AudioProcessorEditor> frame (effect->createEditor());
    WindowRig window (*frame);
    audio.waitForBlocks (200);
    runMessageLoopFor (500);
    window.savePicture (juce::String ("dynamics-") + GetParam().name);

    // The other views of an editor that has them.
    for (const auto* view : { "response", "input" })
    {
        if (auto* button = findChild<juce::DrawableButton> (*frame, view))
        {
            window.click (*button);
            audio.waitForBlocks (100);
            runMessageLoopFor (300);
            window.savePicture (juce::String ("dynamics-") + GetParam().name + "-" + view);
        }
    }

    const auto views = findChildren<juce::Component> (*frame);

    if (std::ranges::any_of (views, [] (auto* view) { return (bool) view->getProperties()[ViewProperty::miniview]; }))
    {
        frame->setSize (frame->getWidth() / 2, frame->getHeight() / 2);
        audio.waitForBlocks (50);
        runMessageLoopFor (300);
        window.savePicture (juce::String ("dynamics-") + GetParam().name + "-compact");
    }
}

// GoogleTest does not accept a dash in a test name, so "envelope-follower" becomes
// "envelope_follower"; the picture files keep the dash.
INSTANTIATE_TEST_SUITE_P (Editors, DynamicsEditorScreens, testing::ValuesIn (screens),
                          [] (const auto& run)
                          { return juce::String (run.param.name).replace ("-", "_").toStdString(); });
} // namespace spinroll::test
