/*
 * Draws the plugin's icons, widgets, editor frame, pop-up windows and content panels and hands
 * each scene to a WindowRig, which saves it as a picture. The suite is parameterised with a theme
 * name, so each scene is built twice and the name is added to the picture's file name. A test
 * fills a Panel or editor, puts it in a rig, brings processor and widgets into a state worth
 * showing, and saves last. Parameters made for a scene belong to the fixture, while panels and
 * windows are locals of the test body and so are destroyed before them.
 */
#include "online/DownloadLinks.h"
#include "ui/UiFixtures.h"
#include "ui/frame/AP_Editor.h"
#include "ui/frame/MetronomeWidget.h"
#include "ui/frame/NotificationScreen.h"
#include "ui/widgets/AboutBox.h"
#include "ui/widgets/AdBox.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/Goniometer.h"
#include "ui/widgets/HelpWindow.h"
#include "ui/widgets/ImageBox.h"
#include "ui/widgets/MidiLearnerUI.h"
#include "ui/widgets/MidiLevelIndicator.h"
#include "ui/widgets/ParameterEditor.h"
#include "ui/widgets/ParameterMenu.h"
#include "ui/widgets/QM_ComboBox.h"
#include "ui/widgets/QM_MidiKeyboardComponent.h"
#include "ui/widgets/QM_TabButton.h"
#include "ui/widgets/SettingsWindow.h"
#include "ui/widgets/Tooltip.h"
#include "ui/widgets/TriggerButton.h"
#include "ui/widgets/WaveformComboBox.h"
#include "ui/widgets/XY.h"

#include <BinaryData.h>

namespace spinroll::test
{
namespace
{
/** Runs once in each theme. */
class UiScreens : public UiTest,
                  public testing::WithParamInterface<std::string>
{
protected:
    // The seed is set before a test body creates its first component, so widgets that take their
    // colours while being built get the right theme. Every name other than "dark" gives the light
    // seed.
    UiScreens() { StyleSheet::setDefaultSeed (GetParam() == "dark" ? darkSeed : lightSeed); }

    // "ui-icons" in the dark theme becomes "ui-icons-dark". The inner brackets matter: they make
    // the right-hand side a juce::String first, which the plain character pointer can then be
    // joined to.
    juce::String named (const char* picture) const { return picture + ("-" + juce::String (GetParam())); }

    // Creates a parameter with just the traits a scene needs. An icon also turns it into a switch,
    // and without a colour it keeps its default one. The returned reference stays good until the
    // fixture is destroyed, so its address can be given straight to a widget.
    MidiParam& make (const char* name, float value, std::optional<juce::Colour> colour = {},
                     std::optional<Icon> icon = {})
    {
        auto& made = *extraParams.add (std::make_unique<MidiParam> (name));
        made.setParamValue (value);

        if (icon.has_value())
        {
            made.makeSwitch();
            made.getParam()->setIconPaths (getIconPath (*icon));
        }

        if (colour.has_value())
            made.getParam()->setColor (*colour, false);

        return made;
    }

    void addSliders (Panel& panel);
    void addButtons (Panel& panel);
    static void addStandardWidgets (Panel& panel);

    // Owns what make() creates. As a fixture member it outlives the panels in the test bodies,
    // whose widgets point at these parameters.
    juce::OwnedArray<MidiParam> extraParams;
};

// A contact sheet of the icons, each with its index beneath it, so that a picture can be traced
// back to its enum value.
struct IconSheet : Panel
{
    void paint (juce::Graphics& g) override
    {
        Panel::paint (g);

        for (int index = 0; index < numIcons; ++index)
        {
            // Thirteen cells to a row, each 64 pixels square. Index 30 gives column 30 % 13 = 4
            // and row 30 / 13 = 2, so its cell starts at (256, 128).
            auto cell = juce::Rectangle (index % 13 * 64, index / 13 * 64, 64, 64);
            g.setColour (findColour (Palette::text));
            g.setFont (12.0f);
            // removeFromBottom() also shortens the cell itself, so the label has to come before
            // the icon. The icon is left with 64 by 50 pixels, which reduced (14, 8) trims to 36
            // by 34.
            g.drawText (juce::String (index), cell.removeFromBottom (14), juce::Justification::centred);
            drawIconWithin (g, *findIcon (static_cast<Icon> (index)), cell.reduced (14, 8).toFloat());
        }
    }
};

// A graph with fixed axes and no curve, so the picture shows the grid and the controls around it
// without depending on any filter.
struct GridGraph : XY_Graph
{
    using XY_Graph::XY_Graph;

    float getXforF (float hertz) override
    {
        // Logarithmic from 20 Hz at the left edge to 20 kHz at the right. 200 Hz is one of three
        // decades along, so a 330-pixel graph puts it at 110.
        return juce::mapFromLog10 (hertz, 20.0f, 20000.0f) * static_cast<float> (getWidth());
    }
    float getYforGain (float decibels) override
    {
        // The source range runs downwards because y grows downwards: +30 dB is at 0 and -30 dB at
        // the full height. In a graph 170 pixels high, 0 dB lies at 85.
        return juce::jmap (decibels, 30.0f, -30.0f, 0.0f, static_cast<float> (getHeight()));
    }

    void refreshGraph() override
    {
        // The image is wiped before drawing, otherwise the grid would be laid over whatever it
        // already held.
        getImage().clear (getImage().getBounds(), findColour (Palette::backgroundDark));
        juce::Graphics g (getImage());
        drawFrequencyGrid (g);
    }
};

// Fills the top band of the panel with sliders in different states, shapes and sizes. The
// sub-range, recording and modulation states are set first, since the widgets are given finished
// parameters.
void UiScreens::addSliders (Panel& panel)
{
    auto& narrowed = make ("Sub-range", 0.5f);
    narrowed.getParam()->setRange (0.3f, 0.7f);
    auto& recorded = make ("Recording", 0.7f);
    recorded.getParam()->setRecording (true);
    auto& modulated = make ("Modulated", 0.3f);
    modulated.setModColour (juce::Colours::hotpink);
    modulated.setModValue (0.35f);
    modulated.getParam()->commitVisualModulation (1);

    panel.add<QM_Slider> ({ 10, 10, 130, 140 }, &param (PanelProcessor::cutoff));
    int x = 150;

    // std::exchange returns the old x and moves it on by 75, so these five stand at 150, 225, 300,
    // 375 and 450 with 5 pixels between them.
    for (auto* shown : { &param (PanelProcessor::depth), &make ("Coloured", 0.9f, juce::Colours::orange), &narrowed,
                         &recorded, &modulated })
        panel.add<QM_Slider> ({ std::exchange (x, x + 75), 10, 70, 76 }, shown);

    panel.add<QM_Slider> ({ 150, 100, 44, 50 }, &param (PanelProcessor::ratio));
    panel.add<QM_Slider> ({ 205, 110, 24, 24 }, &param (PanelProcessor::depth));
    panel.add<QM_Slider> ({ 240, 105, 40, 40 }, &make ("Switch", 1.0f, juce::Colours::gold, Icon::loopIcon));
    // This slider and the 24-pixel-wide one below keep the style they start with, while their
    // thicker neighbours are given a linear style explicitly. The modulated parameter appears in
    // three places, to show its modulation in each shape.
    panel.add<QM_Slider> ({ 290, 100, 160, 20 }, &modulated);
    panel.add<QM_Slider> ({ 290, 125, 160, 40 }, &param (PanelProcessor::depth))
        .setSliderStyle (juce::Slider::LinearHorizontal);
    // A slider with no parameter at all, which has to draw without one.
    panel.add<QM_Slider> ({ 460, 100, 50, 50 }, nullptr);
    panel.add<QM_Slider> ({ 535, 10, 24, 140 }, &param (PanelProcessor::cutoff));
    panel.add<QM_Slider> ({ 570, 10, 56, 140 }, &modulated).setSliderStyle (juce::Slider::LinearVertical);
}

// Fills the row below the sliders with buttons, tabs and combo boxes, mixing on and off states,
// text and icons.
void UiScreens::addButtons (Panel& panel)
{
    panel.add<QM_Button> ({ 10, 175, 60, 30 }, &param (PanelProcessor::power));
    panel.add<QM_Button> ({ 75, 175, 60, 30 }, &make ("Sync", 1.0f, juce::Colours::orange));
    panel.add<QM_Button> ({ 140, 175, 40, 30 }, &make ("Play", 1.0f, juce::Colours::lightgreen, Icon::playIcon));
    // The flag 1 is juce::Button::ConnectedOnLeft, which marks the side facing the Play button as
    // joined.
    panel.add<QM_Button> ({ 185, 175, 40, 30 }, &make ("Loop", 0.0f, juce::Colours::skyblue, Icon::loopIcon))
        .setConnectedEdges (1);
    // isArmed is a callback that the button asks for its state. A constant true stands in for real
    // arming.
    panel.add<TriggerButton> ({ 230, 175, 100, 30 }, &param (PanelProcessor::pad)).isArmed = [] { return true; };
    panel.add<QM_TabButton> ({ 340, 180, 70, 24 }, "Other");

    auto& tab = panel.add<QM_TabButton> ({ 410, 180, 70, 24 }, "Chosen");
    // The tab should only look chosen. Without a notification no listener runs and nothing else in
    // the panel reacts.
    tab.setToggleState (true, juce::dontSendNotification);
    tab.setIcon (getIconPath (Icon::starIcon));

    auto& combo = panel.add<QM_ComboBox> ({ 490, 180, 100, 24 }, "mode");
    combo.addItem ("Stereo", 1);
    // This selects by item ID, not by index. JUCE keeps ID 0 for "nothing selected", so IDs start
    // at 1.
    combo.setSelectedId (1);
    panel.add<QM_IconComboBox> ({ 600, 178, 60, 28 }, "filter").addIconItem (Icon::lowPassIcon);
}

// Plain JUCE widgets, to show how the style draws the stock controls. It needs no parameters and
// is therefore static.
void UiScreens::addStandardWidgets (Panel& panel)
{
    panel.add<juce::TextButton> ({ 10, 400, 70, 26 }, "Button");
    panel.add<juce::ToggleButton> ({ 85, 400, 70, 26 }, "Toggle").setToggleState (true, juce::dontSendNotification);
    panel.add<juce::TextEditor> ({ 160, 400, 90, 26 }).setText ("Editor");
    panel.add<juce::Label> ({ 255, 400, 80, 26 }, "password", "secret");
    // A JUCE slider starts with the range 0 to 10, so 6.0 puts the thumb at 60 per cent. The
    // two-value slider that follows spans 20 to 70 per cent in the same way.
    panel.add<juce::Slider> ({ 10, 435, 120, 22 }, juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)
        .setValue (6.0);
    panel.add<juce::Slider> ({ 140, 435, 120, 22 }, juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox)
        .setMinAndMaxValues (2.0, 7.0);
    panel.add<juce::Slider> ({ 345, 400, 30, 90 }, juce::Slider::LinearVertical, juce::Slider::NoTextBox)
        .setValue (6.0);
    // The value stays at its initial 0, which this range places in the middle of the dial.
    panel.add<juce::Slider> ({ 385, 400, 80, 80 }, juce::Slider::Rotary, juce::Slider::NoTextBox)
        .setRange (-2.0, 2.0, 0.1);
    // The arguments are a start and a size, not two ends: the thumb covers 0.2 to 0.6 of the bar's
    // default range of 0 to 1.
    panel.add<juce::ScrollBar> ({ 10, 470, 120, 10 }, false).setCurrentRange (0.2, 0.4);

    auto& header = panel.add<juce::TableHeaderComponent> ({ 140, 465, 190, 24 });
    header.addColumn ("user_name", 1, 90);
    header.addColumn ("volume", 2, 100);
    header.setSortColumnId (2, true);
}
} // namespace

TEST_P (UiScreens, Icons)
{
    IconSheet sheet;
    // Eight rows of thirteen give room for 104 icons, and the height must grow if numIcons ever
    // exceeds that. The rig is a temporary that lasts until the picture is saved.
    WindowRig (sheet, 13 * 64, 8 * 64).savePicture (named ("ui-icons"));
}

// Takes its picture while audio is running, so that the meters and the scope have a signal to
// show.
TEST_P (UiScreens, Widgets)
{
    Panel panel (780, 570);
    addSliders (panel);
    addButtons (panel);
    addStandardWidgets (panel);

    auto& waves = panel.add<WaveformComboBox> ({ 670, 178, 70, 28 }, "wave");
    panel.add<AudioLevelIndicator> ({ 640, 10, 36, 140 }, &processor.inNode, "Thru");
    panel.add<AudioLevelIndicator> ({ 690, 10, 10, 140 }, &processor.outNode, "Out");
    panel.add<MidiLevelIndicator> ({ 715, 10, 12, 140 }, &processor);
    panel.add<GridGraph> ({ 10, 220, 330, 170 }, &processor, PanelProcessor::cutoff, PanelProcessor::ratio)
        .getInfoButton()
        .setVisible (true);
    panel.add<Goniometer> ({ 350, 220, 170, 170 }, processor.inNode.getLevelQueue (0),
                           processor.inNode.getLevelQueue (1));
    panel.add<XY> ({ 530, 220, 240, 170 }).setXY (160.0f, 60.0f);
    panel.add<MidiLearnerUI> ({ 480, 400, 190, 50 }, &param (PanelProcessor::depth));
    panel.add<MetronomeWidget> ({ 480, 462, 130, 21 });
    panel.add<ImageBox> ({ 690, 400, 80, 80 }).setShowVignette (true);
    panel.add<QM_MidiKeyboardComponent> ({ 10, 500, 760, 60 }, processor.keyboardState,
                                         QM_MidiKeyboardComponent::Orientation::horizontal);
    // Middle C is held down so the keyboard is drawn with a pressed key.
    processor.keyboardState.noteOn (1, 60, 1.0f);

    auto input = stereo (sine (110.0, 1.0));
    // The right channel gets 165 Hz against 110 on the left, a ratio of 3 to 2. Equal channels
    // would give the scope nothing but a straight line.
    input.copyFrom (1, 0, sine (165.0, 1.0).data(), input.getNumSamples());

    WindowRig window (panel);
    TestHost host (processor);
    // Declared last and so destroyed first: the audio stops before the host, the window and the
    // panel go.
    AudioThread audio (host, input);
    // The waveform box fills itself some time after it is created, so an early picture could show
    // it empty.
    ASSERT_TRUE (waitUntil ([&] { return waves.getNumItems() > 0; }));
    audio.waitForBlocks (50);
    // The controller message is sent once the levels have had 50 blocks to build up. The picture
    // follows two blocks later, while the MIDI indicator still has a recent event to show.
    host.addMidi (juce::MidiMessage::controllerEvent (1, 7, 100));
    audio.waitForBlocks (2);
    window.savePicture (named ("ui-widgets"));
}

// Photographs one editor in three states. The steps build on each other: the bypassed picture
// keeps the favourites, meters and colours opened just before it.
TEST_P (UiScreens, Frame)
{
    // The preset is saved before it is made a favourite, and both happen before the editor is
    // built.
    ASSERT_TRUE (processor.savePresetAs ("Baby Scratch"));
    processor.setFavorite (0, "Baby Scratch");
    AP_Editor editor (std::unique_ptr<juce::Component> (processor.createNativeUI()), processor);
    WindowRig window (editor);
    window.savePicture (named ("ui-frame-smallest"));

    editor.setSize (editor.getConstrainer()->getMaximumWidth(), editor.getHeight());
    window.savePicture (named ("ui-frame-largest"));

    editor.setSize (762, editor.getHeight());
    // A synchronous notification makes the button's listeners run at once, so the favourites have
    // been dealt with before the next line.
    findChild<juce::Button> (editor, "favorites")->setToggleState (true, juce::sendNotificationSync);
    editor.getLayout().showAudioLevels (true, true);
    editor.getLayout().handleMenuResult (AP_Layout::colours);
    processor.enabled.setParamValue (0.0f);
    window.savePicture (named ("ui-frame-bypassed"));
}

TEST_P (UiScreens, Windows)
{
    auto& depth = param (PanelProcessor::depth);
    // The mapping and the quantising are in place before the ParameterEditor is created, so it has
    // something to display.
    depth.mapMidiCommand ({ juce::MidiMessage::controllerEvent (1, 7, 100), juce::String() });
    depth.setQProps (QuantizeType::pitch, { 0.0f, 127.0f }, 0, true);

    Panel panel (1000, 560);
    WindowRig window (panel);
    // Copies a component's picture into the panel at the given place. The component itself is
    // needed only for the call, so the windows below can be temporaries that are gone by the next
    // line.
    const auto addPictureOf = [&] (juce::Component& shown, int x, int y)
    { panel.add<juce::ImageComponent> (shown.getLocalBounds().withPosition (x, y)).setImage (pictureOf (shown)); };

    addPictureOf (*std::make_unique<SettingsWindow> ("Parameter", std::make_unique<ParameterEditor> (depth)), 10, 10);
    addPictureOf (*std::make_unique<AboutBox>(), 570, 10);
    addPictureOf (*std::make_unique<DisplayWindow> (" Waiting for Midi "), 570, 270);

    juce::Slider slider ("Gain");
    Tooltip bubble;
    bubble.setActive (true);
    // Calling the listener method directly gives the bubble a slider to describe without a
    // simulated drag.
    bubble.sliderValueChanged (&slider);
    addPictureOf (bubble, 800, 350);

    showMidiParamMenu (depth, panel);
    // The menu opens without blocking and is the current modal component, which is how it is found
    // here. It must be photographed while it is still open.
    addPictureOf (*juce::Component::getCurrentlyModalComponent(), 570, 350);
    window.savePicture (named ("ui-windows"));
}

TEST_P (UiScreens, Panels)
{
    const juce::String address ("https://example.invalid/advert.png");
    const auto file = getLocalFileForDownload (juce::URL (address));
    // The picture is put where a download of this address would be stored, so both image widgets
    // find it on disk. The .invalid domain is reserved and never resolves, so the network could
    // not supply it.
    ASSERT_TRUE (
        file.create().wasOk()
        && file.replaceWithData (CommonBinaryData::tunecrate_logo_png, CommonBinaryData::tunecrate_logo_pngSize));

    Panel panel (900, 330);
    panel.add<AdBox> ({ 10, 10, 500, 200 }, juce::ValueTree ("advert", { { "image_url", address },
                                                                         { "headline", "New breaks" },
                                                                         { "download_link", address },
                                                                         { "view_link", address } }));

    auto& picture = panel.add<ImageBox> ({ 10, 220, 300, 100 });
    picture.setShowOutline (true);
    picture.setImageURL (address);

    auto& help = panel.add<HelpWindow> ({ 330, 220, 180, 100 });
    auto& button = panel.add<juce::TextButton> ({ 530, 220, 80, 26 }, "Sync", "Sync: Lock the LFO to host tempo.");
    auto& notice = panel.add<Panel> ({ 520, 10, 370, 200 }).add<NotificationScreen> ({ 370, 200 }, &processor);
    processor.notification = { "Exporting", 40.0f };

    WindowRig window (panel);
    // JUCE gives keyboard focus only to a component that is showing, so the window has to exist
    // first. The focused button's tooltip is what the help window is expected to pick up.
    button.grabKeyboardFocus();
    // Help text and notice both appear some time later, so the picture waits for the two of them.
    ASSERT_TRUE (waitUntil ([&] { return help.getText() == button.getTooltip() && notice.isVisible(); }));
    window.savePicture (named ("ui-panels"));
}

// The lambda names each run after its theme instead of a number. GoogleTest accepts only letters,
// digits and underscores here, and names must be unique.
INSTANTIATE_TEST_SUITE_P (Themes, UiScreens, testing::Values ("dark", "light"),
                          [] (const auto& run) { return run.param; });
} // namespace spinroll::test
