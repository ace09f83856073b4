/*
 * Puts the glitch and Spacefetch editors on screen and has them pictured under fixed names. The
 * glitch test sets parameters and step chances and then plays. Spacefetch also needs a picture and
 * an impulse response on disk, which the two helpers draw and compute. After its first play, a
 * second frame is opened on the same effect, both switches are clicked, and the result is saved.
 */
#include "effect_ui/EditorScreen.h"
#include "effect_ui/SpacefetchUI.h"
#include "effects/spectral/SpacefetchProcessor.h"
#include "effects/time/GlitchProcessor.h"
#include "support/Folders.h"
#include "ui/frame/AP_Editor.h"

namespace spinroll::test
{
namespace
{
/** A picture of a vaulted hall, as the store would have one of the space. */
juce::File writeHallPicture (const juce::File& file)
{
    juce::Image image (juce::Image::RGB, 920, 460, true);
    juce::Graphics g (image);
    g.setGradientFill (
        juce::ColourGradient::vertical (juce::Colour (0xff3a2a1c), 0.0f, juce::Colour (0xffb08850), 460.0f));
    g.fillAll();

    for (int arch = 0; arch < 7; ++arch)
    {
        // The arches stand 130 pixels apart: the seventh starts at 820 and its pillar covers 885
        // to 905, still inside the 920 pixels.
        const float x = 40.0f + 130.0f * static_cast<float> (arch);
        g.setColour (juce::Colour (0xffe8d0a0).withAlpha (0.5f));
        g.fillRoundedRectangle (x, 120.0f, 60.0f, 300.0f, 30.0f);
        g.setColour (juce::Colour (0xff20140c));
        g.fillRect (x + 65.0f, 80.0f, 20.0f, 380.0f);
    }

    // The output stream does not create missing folders, so this has to come before it is opened.
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

/** A hall's decay: noise that falls by 60 dB in a second. */
juce::File writeHallResponse (const juce::File& file)
{
    auto response = noise (1.0, defaultRate, 0.5f);

    // The exponent runs from 0 towards 1, so the gain is 1 at the start, about 0.032 (-30 dB)
    // halfway and close to 0.001 at the end.
    for (size_t i = 0; i < response.size(); ++i)
        response[i] *= std::pow (0.001f, static_cast<float> (i) / static_cast<float> (response.size()));

    return writeWav (file, stereo (response));
}
} // namespace

TEST (SpaceGlitchEditorScreens, GlitchMachine)
{
    using P = GlitchProcessor::Param;
    EditorScreen<GlitchProcessor> screen;
    screen.set (P::repeats, 4.0f);
    screen.set (P::reverseChance, 30.0f);

    // Steps 0 to 5 get 0, 0.1, 0.9, 0, 0.1 and 0.2: the strong step comes round every four, the
    // weak ones every three.
    for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
        screen.effect.getSequencer().setProbability (step, step % 4 == 2 ? 0.9f : 0.1f * static_cast<float> (step % 3));

    screen.play (3.0, "space-glitch-machine");
}

TEST (SpaceGlitchEditorScreens, Spacefetch)
{
    // The picture must be there before an editor looks for it. Its file name is the preset name
    // below without the space.
    writeHallPicture (folders::storeMedia().getChildFile ("30/Spacefetch/GrandHall.png"));

    EditorScreen<SpacefetchProcessor> screen (
        [] (SpacefetchProcessor& space)
        {
            space.loadImpulseFromFile (writeHallResponse (homeFolder().getChildFile ("Grand Hall.wav")));
            space.addAssetMetaData ({ "asset", { { "id", 7 } } }, true);
            space.setMetaProperty ("preset_name", "Grand Hall");
        });

    screen.play (0.5, "space-spacefetch-closed");

    // The switches are the editor's own state, so the frame is opened here with both of them on.
    const std::unique_ptr<juce::AudioProcessorEditor> frame (screen.effect.createEditor());
    auto* editor = findChild<SpacefetchUI> (*frame);
    ASSERT_NE (editor, nullptr);
    WindowRig window (*frame);

    for (auto* toggle : { &editor->getControlsToggle(), &editor->getBrowserToggle() })
        window.click (*toggle);

    // Sound and message loop advance together, 25 ms a round and one second in all, so the open
    // editor has a live signal to show when it is saved.
    for (int frameCount = 0; frameCount < 40; ++frameCount)
    {
        runMessageLoopFor (25);
        screen.render (sine (220.0, 0.025, defaultRate, 0.5f));
    }

    window.savePicture ("space-spacefetch-open");
}
} // namespace spinroll::test
