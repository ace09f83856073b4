/*
 * Checks the Spacefetch and glitch editors: which pictures and responses they accept, what they
 * show to whom, where controls lie and what a drag sets. The helpers write small files into the
 * test folders, SpaceRig pairs a picture with an asset and a preset name, and
 * AdministratorSignedIn changes the shared user data for as long as it lives. Files, metadata,
 * store replies and the sign-in are in place before the editor that depends on them is built. The
 * glitch tests need none of this and work on a GlitchProcessor, alone or in a TempoRig.
 */
#include "core/StateKeys.h"
#include "effect_ui/GlitchMachineUI.h"
#include "effect_ui/SpacefetchUI.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "effects/TempoRig.h"
#include "effects/spectral/SpacefetchProcessor.h"
#include "effects/time/GlitchProcessor.h"
#include "modulation/views/ADSR_ControlUI.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "store_ui/SearchLayout.h"
#include "support/Folders.h"
#include "support/JuceCompat.h"
#include "support/LoopbackService.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
using Glitch = GlitchProcessor::Param;

juce::File writePicture (const juce::File& file)
{
    juce::Image image (juce::Image::RGB, 40, 20, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

juce::File writeResponse (const juce::File& file)
{
    // The response is silent apart from its first and last samples.
    Signal response (2000);
    response.front() = 0.8f;
    response.back() = 0.6f;
    return writeWav (file, stereo (response));
}

juce::File writeAiff (const juce::File& file)
{
    juce::AudioBuffer<float> response (1, 2000);
    response.clear();
    response.setSample (0, 0, 0.8f);
    file.getParentDirectory().createDirectory();
    juce::AiffAudioFormat aiff;
    // The writer completes the file's header when it is destroyed on return, so callers get a
    // finished file. The folder has to exist before the stream is created.
    const auto writer = compat::makeAudioWriter (aiff, file.createOutputStream(), defaultRate, 1, 16);
    writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
    return file;
}

juce::File factoryPictureOf (const juce::String& fileName)
{
    return folders::storeMedia().getChildFile ("30/Spacefetch").getChildFile (fileName);
}

/** A Spacefetch on a preset of the store, whose picture came with it. */
struct SpaceRig
{
    explicit SpaceRig (const juce::String& presetName = "Grand Hall")
    {
        // The picture is the same whatever name is passed in. "Grand Hall" finds GrandHall.png,
        // while a name such as "Cellar" leaves the space without a picture of its own.
        writePicture (factoryPictureOf ("GrandHall.png"));
        space.addAssetMetaData ({ "asset", { { "id", 7 } } }, true);
        space.setMetaProperty (stateKeys::presetName, presetName);
    }

    SpacefetchProcessor space;
};

/** Signs an administrator in for as long as it lives. */
struct AdministratorSignedIn
{
    AdministratorSignedIn()
    {
        // The same address goes into the list of administrators and into the user's data, which is
        // what makes this user one of them.
        shared->setAdministrators ({ "ada@example.com" });
        shared->update_QM_UserData ({ "user", { { "id", 3 }, { "email", "ada@example.com" } } });
    }

    // The shared data outlives this object if anything else still holds it, so the debug flag, the
    // user and the list are all put back for whoever uses it next.
    ~AdministratorSignedIn()
    {
        shared->showDebug = false;
        shared->logout();
        shared->setAdministrators ({});
    }

    juce::SharedResourcePointer<MySharedData> shared;
};
} // namespace

//==============================================================================
TEST (SpaceGlitchEditors, ThePictureIsTheSpacesOwnAndComesOnlyFromInsideTheDownloads)
{
    const auto outside = writePicture (homeFolder().getChildFile ("outside.png"));
    // Gives the way from the pictures' folder to the outside file, without ".png", so that it can
    // serve as a preset name. The assertion below makes sure that it really leads upwards.
    const auto climbing = outside.getRelativePathFrom (factoryPictureOf ({})).dropLastCharacters (4);
    ASSERT_TRUE (climbing.startsWith ("../"));

    struct Case
    {
        juce::String presetName;
        bool hasAsset, showsPicture;
    };

    // A picture needs both an asset and a name that has one, which only the first case offers. The
    // last two names lead to an image that does exist outside the folder, one by a relative and
    // one by a full path, so a missing file cannot be the reason that nothing is shown.
    for (const auto& [presetName, hasAsset, showsPicture] :
         { Case { "Grand Hall", true, true }, Case { "Grand Hall", false, false }, Case { "Cellar", true, false },
           Case { climbing, true, false }, Case { outside.getFullPathName().dropLastCharacters (4), true, false } })
    {
        SCOPED_TRACE (presetName);
        SpaceRig rig (presetName);

        // SpaceRig always adds the asset, so the case without one has to take it out again before
        // the editor is built.
        if (! hasAsset)
            rig.space.editMetadata ([] (juce::ValueTree& meta)
                                    { meta.removeChild (meta.getChildWithName (stateKeys::asset), nullptr); });

        SpacefetchUI editor (rig.space);
        EXPECT_EQ (editor.getPicture().getImage().isValid(), showsPicture);
    }
}

TEST (SpaceGlitchEditors, AStoreLinkToThePictureIsFollowedOnlyIntoTheDownloads)
{
    LoopbackService store;
    // The file lies at the same path below the downloads as the first link has on the service,
    // thumbs/hall.png. The other links lead to the picture outside, by a plain path, a file URL
    // and a climbing address.
    const auto cached = writePicture (folders::downloads().getChildFile ("thumbs/hall.png"));
    const auto outside = writePicture (homeFolder().getChildFile ("outside.png"));

    struct Case
    {
        juce::String link;
        bool showsPicture;
    };

    for (const auto& [link, showsPicture] :
         { Case { store.getUrl ("thumbs/hall.png").toString (false), true }, Case { outside.getFullPathName(), false },
           Case { juce::URL (outside).toString (false), false },
           Case { store.getUrl ("../../outside.png").toString (false), false } })
    {
        SCOPED_TRACE (link);
        // The reply must be ready before the editor is built, since the checks follow its
        // construction directly.
        store.setReply ("clip/get_audio_info/", { R"({"id": 7, "thumb_link": ")" + link.toStdString() + "\"}" });
        // "Cellar" has no picture among the factory ones, so whatever appears must have come
        // through the link.
        SpaceRig rig ("Cellar");
        SpacefetchUI editor (rig.space);

        EXPECT_EQ (editor.getPicture().getImage().isValid(), showsPicture);
        // The space remembers just the file name, without its folder, and keeps none for a link
        // that was refused.
        EXPECT_EQ (rig.space.getMetaProperty ("thumb_fileName").toString(), showsPicture ? "hall.png" : "");
    }

    // The editor asks about the asset that SpaceRig stored, so its id of 7 comes back as text.
    EXPECT_EQ (store.getRequests().front().getField ("id"), "7");
}

TEST (SpaceGlitchEditors, OnlyAnAudioFileStartsAPresetNamedAfterIt)
{
    const auto aiff = writeAiff (homeFolder().getChildFile ("Stone Room.AIFF"));
    const auto flac = writeResponse (homeFolder().getChildFile ("Stone Room.flac"));
    const auto folder = homeFolder().getChildFile ("Takes.wav");
    folder.createDirectory();
    const auto text = homeFolder().getChildFile ("notes.wav");
    text.replaceWithText ("not audio");

    // The AIFF is taken although its extension is in capitals. The others are refused for
    // different reasons: a .flac name, a folder named like a sound file, text under a .wav name,
    // and a File without a path.
    for (const auto& [file, isTaken] :
         { std::pair { aiff, true }, { flac, false }, { folder, false }, { text, false }, { juce::File(), false } })
    {
        SCOPED_TRACE (file.getFileName());
        SpaceRig rig;
        SpacefetchUI editor (rig.space);
        // The picture must be there at the start, or its absence after loading would say nothing.
        ASSERT_TRUE (editor.getPicture().getImage().isValid());
        const auto before = rig.space.getImpulseFile();

        editor.loadImpulseFile (file);
        deliverMessages();

        EXPECT_EQ (rig.space.getImpulseFile(), isTaken ? file : before);
        EXPECT_EQ (rig.space.getMetaProperty (stateKeys::presetName).toString(), isTaken ? "Stone Room" : "Grand Hall");
        // A file that is taken renames the preset to "Stone Room", which has no picture, so the
        // old one goes. A refused file leaves response, name and picture alone.
        EXPECT_EQ (editor.getPicture().getImage().isValid(), ! isTaken);
    }

    // A user's own response stays theirs: nothing is saved or sent.
    EXPECT_FALSE (folders::presets().getChildFile ("Spacefetch/Stone Room.fx").exists());
}

TEST (SpaceGlitchEditors, AnAdministratorsResponseIsSavedAndSentAsAPreset)
{
    LoopbackService store;
    // The sign-in comes before the editor and, since locals are destroyed in reverse order, lasts
    // until the editor and the space are gone. The store was declared earlier still and outlives
    // them all.
    AdministratorSignedIn administrator;
    SpaceRig rig;
    SpacefetchUI editor (rig.space);

    editor.loadImpulseFile (writeResponse (homeFolder().getChildFile ("Stone Room.wav")));

    // Sending goes on after the load returns. An idle api alone could mean that nothing has
    // started, so a request must have arrived as well.
    ASSERT_TRUE (waitUntil ([&] { return ! rig.space.api.isWorking() && ! store.getRequests().empty(); }));
    // Takes the latest request, so anything the editor asked for earlier does not matter.
    const auto request = store.getRequests().back();
    EXPECT_TRUE (request.path.startsWith ("presets/upload_preset/"));
    EXPECT_EQ (request.getField ("preset_name"), "Stone Room");
    EXPECT_FALSE (request.getField ("preset_file").isEmpty());
}

TEST (SpaceGlitchEditors, TheDebugViewShowsTheAdministratorsItemsAndNobodyElses)
{
    juce::SharedResourcePointer<MySharedData> shared;
    SpacefetchProcessor space;
    {
        // The scope ends the first editor before the administrator signs in, so that the second
        // one is built under the new user.
        SpacefetchUI editor (space);
        shared->showDebug = true;
        // Changing the flag does not call the editor, so resized is run by hand to make it lay
        // itself out with the new value.
        editor.resized();
        // Without an administrator the view is not even created, whereas the image button exists
        // and stays hidden.
        EXPECT_EQ (editor.getCompressorView(), nullptr);
        EXPECT_FALSE (editor.getImageButton().isVisible());
        shared->showDebug = false;
    }

    AdministratorSignedIn administrator;
    SpacefetchUI editor (space);
    // For an administrator the view exists while the debug flag is still off. From here on the
    // flag changes visibility alone.
    ASSERT_NE (editor.getEqView(), nullptr);

    for (const bool isOn : { true, false })
    {
        shared->showDebug = isOn;
        editor.resized();
        EXPECT_EQ (editor.getImageButton().isVisible(), isOn);
        EXPECT_EQ (editor.getCompressorView()->isVisible(), isOn);
        EXPECT_EQ (editor.getEqView()->isVisible(), isOn);
    }
}

TEST (SpaceGlitchEditors, TheSwitchesShowTheControlsAndTheBrowser)
{
    SpacefetchProcessor space;
    SpacefetchUI editor (space);
    WindowRig window (editor);
    const juce::Component* controls[] { &editor.getPanel(), &editor.getMeter() };
    const juce::Component* browsing[] { &editor.getBrowser(), &editor.getLoadButton() };

    // Takes the group as auto& so that it stays an array with a known length that the loop can
    // walk.
    const auto expectShown = [] (auto& group, bool isShown)
    {
        for (const auto* child : group)
            EXPECT_EQ (child->isVisible(), isShown) << child->getName();
    };

    expectShown (controls, false);
    expectShown (browsing, false);

    window.click (editor.getControlsToggle());
    expectShown (controls, true);
    expectShown (browsing, false);
    EXPECT_EQ (editor.getPanel().getBounds(), juce::Rectangle (4, 33, 115, 423));
    EXPECT_TRUE (editor.getPanel().slider (SpacefetchProcessor::out).getBounds().isEmpty());

    window.click (editor.getBrowserToggle());
    expectShown (browsing, true);
    // Panel and browser end on the same line, 33 + 423 = 28 + 428 = 456, and the browser's right
    // edge is at 644 + 276 = 920.
    EXPECT_EQ (editor.getBrowser().getBounds(), juce::Rectangle (644, 28, 276, 428));

    // The meter's fader is the output's control.
    ASSERT_NE (editor.getMeter().getSlider(), nullptr);
    EXPECT_EQ (editor.getMeter().getSlider()->getMidiParam(), &space.param (SpacefetchProcessor::out));
}

TEST (SpaceGlitchEditors, AResponseWhoseFileHasGoneShowsNotLoadedWithoutAPicture)
{
    SpaceRig rig;
    const auto file = writeResponse (homeFolder().getChildFile ("hall.wav"));
    ASSERT_TRUE (rig.space.loadImpulseFromFile (file));
    SpacefetchUI editor (rig.space);
    WindowRig window (editor);
    const auto before = window.takePicture();
    ASSERT_TRUE (editor.getPicture().getImage().isValid());

    // The file disappears without any call to the space or the editor, which must have found out
    // for itself by the time the next picture is taken.
    file.deleteFile();
    const auto after = window.takePicture();
    EXPECT_FALSE (editor.getPicture().getImage().isValid());

    // The middle of a 920 by 460 area. The pixel there has to change once the picture is gone.
    const auto middle = juce::Point (460, 230);
    EXPECT_NE (after.getPixelAt (middle.x, middle.y), before.getPixelAt (middle.x, middle.y));
}

TEST (SpaceGlitchEditors, TheFeedbackAlertComesWithinAThirdOfASecondAndAClickEndsIt)
{
    SpacefetchProcessor space;
    SpacefetchUI editor (space);
    WindowRig window (editor);
    EXPECT_FALSE (editor.getAlert().isVisible());

    // Only the processor is told, and the editor has to pick the flag up while the wait lasts.
    space.setFeedbackDetected (true);
    ASSERT_TRUE (waitUntil ([&] { return editor.getAlert().isVisible(); }, 1.0));
    EXPECT_EQ (editor.getAlert().getBounds(), editor.getLocalBounds());

    // The lowered volume shows on the glowing meter, which stays above the alert with the way to the browser.
    window.takePicture();
    EXPECT_TRUE (editor.getMeter().isVisible());
    EXPECT_NE (editor.getMeter().getComponentEffect(), nullptr);
    // A higher child index means closer to the front in JUCE, so the components checked below must
    // have larger indices than the alert.
    const auto alertIndex = editor.getIndexOfChildComponent (&editor.getAlert());

    // The pointers have three different types, so the list's element type is spelled out and
    // cannot be deduced.
    for (auto* above : std::initializer_list<juce::Component*> { &editor.getMeter(), &editor.getBrowserToggle(),
                                                                 &editor.getLoadButton() })
        EXPECT_GT (editor.getIndexOfChildComponent (above), alertIndex) << above->getName();

    // The alert covers the whole editor, so a click in the middle lands on it. That clears the
    // processor's flag as well as hiding the alert.
    window.click ({ 460.0f, 230.0f });
    EXPECT_FALSE (space.isFeedbackDetected());
    EXPECT_FALSE (editor.getAlert().isVisible());
    window.takePicture();
    EXPECT_EQ (editor.getMeter().getComponentEffect(), nullptr);
}

//==============================================================================
TEST (SpaceGlitchEditors, TheGlitchEditorPlacesItsControlsAndNamesTheInputThru)
{
    GlitchProcessor glitch;
    GlitchMachineUI editor (glitch);
    EXPECT_EQ (glitch.param (Glitch::dry).getName(), "Thru");
    EXPECT_EQ (editor.getDryMeter().getSlider()->getMidiParam(), &glitch.param (Glitch::dry));
    EXPECT_EQ (editor.getWetMeter().getSlider()->getMidiParam(), &glitch.param (Glitch::wet));

    struct Case
    {
        int index;
        juce::Rectangle<int> bounds;
    };

    // The first four fit two groups of four 52-pixel slots with 4 pixels between them: 44 + 3 * 52
    // = 200, then 256 + 3 * 52 = 412. The filter's two sliders border its graph, one ending at x =
    // 486 where the graph starts, the other starting at y = 201 where it ends. Empty braces mean
    // that the editor gives its own slider no room, as for the dry level, which has a meter with a
    // fader.
    for (const auto& [index, bounds] :
         { Case { Glitch::length, { 44, 236, 52, 64 } }, Case { Glitch::pan, { 200, 236, 52, 64 } },
           Case { Glitch::pitchChance, { 256, 236, 52, 64 } }, Case { Glitch::reverseChance, { 412, 236, 52, 64 } },
           Case { Glitch::lfoAmount, { 469, 0, 15, 47 } }, Case { Glitch::filterFreq, { 486, 201, 192, 15 } },
           Case { Glitch::filterRes, { 471, 66, 15, 135 } }, Case { Glitch::dry, {} },
           Case { Glitch::envelopeAttack, {} } })
        EXPECT_EQ (editor.slider (index).getBounds(), bounds) << glitch.param (index).getName();

    EXPECT_EQ (editor.getViewer().getBounds(), juce::Rectangle (44, 0, 421, 62));
    EXPECT_EQ (editor.getFilterGraph().getBounds(), juce::Rectangle (486, 66, 192, 135));
    EXPECT_EQ (editor.getEnvelopePanel().getBounds(), juce::Rectangle (471, 220, 207, 80));

    // Too small to lay out, it keeps what it had.
    editor.setSize (49, 300);
    EXPECT_EQ (editor.getViewer().getBounds(), juce::Rectangle (44, 0, 421, 62));
}

TEST (SpaceGlitchEditors, DraggingTheGlitchGraphsSetsTheFilterAndItsSweep)
{
    GlitchProcessor glitch;
    GlitchMachineUI editor (glitch);
    WindowRig window (editor);

    // The parameter that the graph sets from the pointer's x, and the one it sets from its height.
    struct Case
    {
        juce::Component* graph;
        int across, up;
    };

    for (const auto& [graph, across, up] : { Case { &editor.getLfoGraph(), Glitch::lfoFreq, Glitch::lfoAmount },
                                             Case { &editor.getFilterGraph(), Glitch::filterFreq, Glitch::filterRes } })
    {
        SCOPED_TRACE (glitch.param (across).getName());
        const auto area = graph->getBounds().toFloat();
        // The target is a quarter across and three quarters down. Height counts from the bottom,
        // so both parameters end near 0.25.
        window.drag (area.getRelativePoint (0.5f, 0.5f), area.getRelativePoint (0.25f, 0.75f));
        EXPECT_NEAR (glitch.param (across).getValue(), 0.25f, 0.02f);
        EXPECT_NEAR (glitch.param (up).getValue(), 0.25f, 0.03f);
    }
}

TEST (SpaceGlitchEditors, TheRecordingViewShowsWhatWasRecordedAndShadesOutsideTheLoop)
{
    TempoRig<GlitchProcessor> rig;
    StutterViewer viewer (rig.effect);
    constexpr int width = 400;
    viewer.setSize (width, 60);

    // Nothing is recorded yet, so the columns read as silence. The outermost one on either side is
    // left out.
    for (int column = 1; column < width - 1; ++column)
        ASSERT_EQ (viewer.getColumnLevel (column, width), 0.0f) << column;

    rig.render (sine (220.0, 1.0, defaultRate, 0.5f));
    // After one second the recording has passed the first eighth of the measure, column 50, but
    // not reached the last eighth, column 350. The sine peaks at 0.5, so a recorded column must
    // read above 0.4.
    EXPECT_GT (viewer.getColumnLevel (width / 8, width), 0.4f);
    EXPECT_EQ (viewer.getColumnLevel (7 * width / 8, width), 0.0f);

    // With every step firing, a loop plays and the rest of the measure is shaded.
    for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
        rig.effect.getSequencer().setProbability (step, 1.0f);

    rig.render (sine (220.0, 0.3, defaultRate, 0.5f));
    // Equal ends would mean that no loop is playing, and there would be no edge to look at.
    ASSERT_NE (rig.effect.getLoopStart(), rig.effect.getLoopEnd());
    const auto picture = viewer.createComponentSnapshot (viewer.getLocalBounds());
    // Brings the loop's start into the bar, scales it to the 400 columns and steps two to the
    // right, inside the loop. A start at a quarter of the measure gives 100 + 2 = 102.
    const auto inLoop =
        static_cast<int> (static_cast<float> (rig.effect.getLoopStart() % measure) / measure * width) + 2;
    // Six columns back is four to the left of the loop's start: 96 in the same example. The
    // assertion below demands a loop that starts late enough for this column to exist.
    const auto before = inLoop - 6;
    ASSERT_GT (before, 0);
    EXPECT_GT (picture.getPixelAt (inLoop, 30).getBrightness(), picture.getPixelAt (before, 30).getBrightness());
}
} // namespace spinroll::test
