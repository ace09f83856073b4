/*
 * Opens the plugin's editor around a test processor and checks the frame: its scaling, toolbar,
 * fold-out rows, overlays, preset controls and tempo widgets. Most tests act as a user would, with
 * clicks and drags in a window, then read component bounds, pixels or processor state. Effects
 * that reach the editor through the message thread are waited for, while direct ones are checked
 * at once. Several expectations build on the same plain frame, where a view of 500 by 220 sits 4
 * pixels from the left and 25 from the top.
 */
#include "core/SettingsLock.h"
#include "ui/UiFixtures.h"
#include "ui/frame/AP_Editor.h"
#include "ui/frame/CPU_Monitor.h"
#include "ui/frame/ColorShifter.h"
#include "ui/frame/MetronomeWidget.h"
#include "ui/frame/NotificationScreen.h"
#include "ui/frame/PresetQuickLaunch.h"
#include "ui/widgets/PresetsComboBox.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll::test
{
namespace
{
class Frame : public UiTest
{
protected:
    std::unique_ptr<AP_Editor> openEditor()
    {
        // The caller owns what createEditor returns, so the pointer is taken over here; it is null
        // if the editor is of another type.
        return std::unique_ptr<AP_Editor> (dynamic_cast<AP_Editor*> (processor.createEditor()));
    }

    void store (const char* key, const juce::var& value)
    {
        // Held while the property is written, as the settings are shared with other code.
        const ScopedSettingsLock lock;
        shared->getSettingsFor (processor.getName()).setProperty (key, value, nullptr);
    }

    void waitForPreset (const char* name)
    {
        // Loading runs in the background, and both conditions count: the name alone could be seen
        // while the load is still busy. A failed assertion leaves only this helper, and the test
        // goes on.
        ASSERT_TRUE (waitUntil ([&] { return ! processor.isBusy() && processor.getCurrentPresetName() == name; }));
    }
};
} // namespace

TEST_F (Frame, ScalesWithTheWindowAndRemembersItsWidth)
{
    auto editor = openEditor();
    // 500 + 2 * 4 wide and 25 + 220 + 4 high. The largest width below is 2.5 times this one.
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle (508, 249));
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 1270);

    // The width decides: the height of 100 is overruled, and the view comes out at exactly twice
    // its size.
    editor->setSize (1012, 100);
    EXPECT_EQ (editor->getHeight(), 2 * 249 + 4);
    EXPECT_EQ (editor->getLocalArea (&editor->getLayout(), editor->getLayout().getNativeUI().getBounds()),
               juce::Rectangle (8, 50, 1000, 440));

    editor.reset();
    // The width must have been stored by the editor just closed, as nothing else carries it over.
    editor = openEditor();
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle (1012, 502));

    editor->setSize (200, 100);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle (508, 249));
    EXPECT_EQ (gestures.take(), "");
}

TEST_F (Frame, CopesWithATinyViewAndAnAbsurdStoredWidth)
{
    processor.viewSize = {};
    // A view without a size is taken as 300 by 200, which makes 308 by 229 with the frame. The
    // absurd width below is then held to 2.5 * 308 = 770.
    EXPECT_EQ (openEditor()->getLocalBounds(), juce::Rectangle (308, 229));

    store ("width", 1000000);
    EXPECT_EQ (openEditor()->getWidth(), 770);

    processor.viewSize = { 2000, 2000 };
    processor.hasMiniView = true;
    store ("width", 4000);
    EXPECT_LE (openEditor()->getHeight(),
               juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getHeight());
}

TEST_F (Frame, AWindowNeverGrowsPastTheDisplaysWorkArea)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Half the work area leaves room to grow, so the checks below can tell a limited window from
    // one that did not grow at all.
    processor.viewSize = { area.getWidth() / 2, area.getHeight() / 2 };
    auto editor = openEditor();
    const auto natural = editor->getBounds();

    // Asks through the constrainer, as dragging a corner does. The shape must be kept as well, so
    // the tighter of the two directions limits both.
    editor->setBoundsConstrained ({ 10 * area.getWidth(), 10 * area.getHeight() });
    EXPECT_LT (editor->getWidth(), area.getWidth());
    EXPECT_LT (editor->getHeight(), area.getHeight() - 50);
    EXPECT_GT (editor->getWidth(), natural.getWidth());
    EXPECT_NEAR (static_cast<double> (editor->getWidth()) / editor->getHeight(),
                 static_cast<double> (natural.getWidth()) / natural.getHeight(), 0.01);
}

TEST_F (Frame, AMiniViewFillsASmallWindowAndGetsItsToolbarBack)
{
    processor.hasMiniView = true;
    const auto editor = openEditor();
    auto& layout = editor->getLayout();

    editor->setSize (250, 120);
    // At this size the view takes the whole window from its corner, and the toolbar is hidden. At
    // 512 wide the plain frame is back.
    EXPECT_EQ (layout.getNativeUI().getBounds(), juce::Rectangle (250, 120));
    EXPECT_FALSE (findChild<PresetsComboBox> (layout)->isVisible());

    editor->setSize (512, 120);
    EXPECT_EQ (layout.getNativeUI().getBounds(), juce::Rectangle (4, 25, 500, 220));
    EXPECT_EQ (findChild<QM_Button> (layout)->getPosition(), juce::Point (4, 2));
}

TEST_F (Frame, AMiniViewKeepsTheStateOverlayUnderTheToolbarsRow)
{
    processor.hasMiniView = true;
    const auto editor = openEditor();
    auto& layout = editor->getLayout();
    editor->setSize (250, 120);

    const auto pictureWith = [&] (float live)
    {
        processor.live.setParamValue (live);
        return pictureOf (layout);
    };

    const auto plain = pictureWith (0.0f), marked = pictureWith (1.0f);
    const auto differs = [&] (int x, int y)
    {
        const auto a = plain.getPixelAt (x, y), b = marked.getPixelAt (x, y);
        // Adds up the differences of the three colour channels, at most 765; 60 is enough to
        // ignore slight shading.
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                   + std::abs (a.getBlue() - b.getBlue())
               > 60;
    };

    // The strip lies just under the row's buttons, and the ring around them, as in the full frame.
    EXPECT_TRUE (differs (125, 26));
    EXPECT_TRUE (differs (2, 12));
    EXPECT_FALSE (differs (125, 4));
}

TEST_F (Frame, OnlyTheMastersEditorAppliesTheStoredSeed)
{
    store ("UISeedColor", lightSeed.toString());
    // Constructing an editor is enough to apply a seed, so the temporary may go at once.
    openEditor();
    EXPECT_EQ (getPaletteColour (Palette::seed), darkSeed);

    processor.setAsMasterProcessor (true);
    ASSERT_TRUE (waitUntil ([&] { return processor.areSettingsLoaded(); }));
    // Stored again once the master's settings have loaded, so that the load cannot have replaced
    // it.
    store ("UISeedColor", lightSeed.toString());
    openEditor();
    EXPECT_EQ (getPaletteColour (Palette::seed), lightSeed);
}

TEST_F (Frame, ToolbarItemsPushThePresetControlsAsideAndNothingOverlaps)
{
    processor.viewSize = { 700, 300 };
    const auto editor = openEditor();
    auto& layout = editor->getLayout();
    EXPECT_EQ (findChild<PresetsComboBox> (layout)->getX(), 304);

    juce::Component items;
    items.setSize (305, 20);
    items.setVisible (true);
    layout.addToolbarItem (items);
    // The controls start further right than the 304 above, because the added item needs the room
    // before them.
    EXPECT_EQ (findChild<juce::Button> (layout, "<")->getX(), 396);

    // Compares the visible children pairwise. Rectangles that only share an edge do not intersect,
    // so neighbours may touch.
    for (auto* a : layout.getChildren())
        for (auto* b : layout.getChildren())
            EXPECT_FALSE (a != b && a->isVisible() && b->isVisible() && a->getBounds().intersects (b->getBounds()))
                << a->getName() << " and " << b->getName();
}

TEST_F (Frame, TheFoldOutRowsPushTheViewDownAndTheWindowFollows)
{
    const auto editor = openEditor();
    WindowRig window (*editor);
    auto& view = editor->getLayout().getNativeUI();

    window.click (*findChild<juce::Button> (*editor, "favorites"));
    // The favourites row adds 37 pixels to the 25 of the toolbar, and the tools add another 106.
    // The window grows by as much, so the view keeps its height of 220.
    EXPECT_EQ (view.getY(), 62);
    window.click (*findChild<juce::Button> (*editor, "Automation Tools"));
    EXPECT_EQ (view.getY(), 168);
    EXPECT_EQ (editor->getHeight(), 168 + 220 + 4);
}

TEST_F (Frame, InLiveModeTheProcessorIsOnExactlyWhileTheMouseIsDown)
{
    const auto editor = openEditor();
    WindowRig window (*editor);
    const WindowRig::Point emptySpot (450.0f, 200.0f);

    // Outside live mode a click on the view leaves the processor on.
    window.click (emptySpot);
    EXPECT_TRUE (processor.enabled.isOn());

    window.click (*findChild<QM_Button> (*editor, "Live"));
    EXPECT_FALSE (processor.enabled.isOn());
    window.press (emptySpot);
    EXPECT_TRUE (processor.enabled.isOn());
    window.release();
    EXPECT_FALSE (processor.enabled.isOn());
    // The press begins a parameter gesture that the release has to end, or a host would go on
    // treating the control as held.
    EXPECT_FALSE (processor.enabled.isGesturing());
}

TEST_F (Frame, BypassDisablesTheViewUntilAnyoneSwitchesItBackOn)
{
    const auto editor = openEditor();
    WindowRig window (*editor);

    window.click (*findChild<QM_Button> (*editor, "Enabled"));
    EXPECT_FALSE (editor->getLayout().getNativeUI().isEnabled());

    // Changed on the parameter and not by a click, so the editor hears of it only through the
    // message loop.
    processor.enabled.setValue (1.0f);
    EXPECT_TRUE (waitUntil ([&] { return editor->getLayout().getNativeUI().isEnabled(); }));
}

TEST_F (Frame, TheGlowIsDrawnAgainOnlyWhenItWouldDiffer)
{
    const auto editor = openEditor();
    pictureOf (*editor);
    // The second picture has to reuse the glow of the first.
    pictureOf (*editor);
    EXPECT_EQ (editor->getGlow().getNumRenders(), 1);

    // The glow depends on where the editor lies, so a move alone makes it out of date.
    editor->setTopLeftPosition (100, 0);
    pictureOf (*editor);
    EXPECT_EQ (editor->getGlow().getNumRenders(), 2);
}

TEST_F (Frame, OnAScaledDisplayTheGlowIsDrawnOnceAtItsPixelsAndLooksAsAtOneToOne)
{
    constexpr float scale = 2.5f;
    const auto editor = openEditor();
    const auto area = editor->getLocalBounds();
    const auto oneToOne = pictureOf (*editor);

    const auto scaled = editor->createComponentSnapshot (area, true, scale);
    editor->createComponentSnapshot (area, true, scale);
    // One render for the plain picture and one for the two scaled ones, which share theirs.
    EXPECT_EQ (editor->getGlow().getNumRenders(), 2);
    ASSERT_EQ (scaled.getWidth(), juce::roundToInt ((float) area.getWidth() * scale));

    // Brought back to one to one, the scaled frame differs only where edges and text fall on other pixels.
    const auto shrunk = scaled.rescaled (area.getWidth(), area.getHeight(), juce::Graphics::highResamplingQuality);
    double difference = 0.0;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            difference +=
                std::abs (shrunk.getPixelAt (x, y).getBrightness() - oneToOne.getPixelAt (x, y).getBrightness());

    // The mean difference in brightness per pixel, on a scale of 0 to 1.
    EXPECT_LT (difference / (double) (area.getWidth() * area.getHeight()), 0.02);
}

TEST_F (Frame, FavouritesAreWrittenOnAClickAndNeverOnClosing)
{
    ASSERT_TRUE (processor.savePresetAs ("First"));
    auto row = std::make_unique<PresetQuickLaunch> (processor);
    // Set behind the row's back after it was made. A row that wrote its own list on closing would
    // wipe this entry out, which the last line checks.
    processor.setFavorite (3, "Loaded Later");

    {
        WindowRig window (*row, 408, 35);
        // A click on an empty slot stores the current preset there. On a filled slot, as below, it
        // loads the slot's preset, and at 95 pixels it clears the slot.
        window.click ({ 30.0f, 17.0f });
        EXPECT_EQ (processor.getFavorite (0), "First");

        ASSERT_TRUE (processor.savePresetAs ("Second"));
        window.click ({ 30.0f, 17.0f });
        waitForPreset ("First");

        window.click ({ 95.0f, 17.0f });
        EXPECT_EQ (processor.getFavorite (0), "");
    }

    row.reset();
    EXPECT_EQ (processor.getFavorite (3), "Loaded Later");
}

TEST_F (Frame, ThePresetControlsListLoadAndStep)
{
    ASSERT_TRUE (processor.savePresetAs ("Alpha"));
    ASSERT_TRUE (processor.savePresetAs ("Beta"));
    const auto editor = openEditor();
    WindowRig window (*editor);
    auto& box = *findChild<PresetsComboBox> (*editor);

    juce::PopupMenu::MenuItemIterator packs (box.getMenu());
    ASSERT_TRUE (packs.next());
    EXPECT_EQ (packs.getItem().text, "User");
    // A star in front marks the current preset. One behind the name, as at the end of this test,
    // marks a change that has not been saved.
    EXPECT_EQ (listItems (*packs.getItem().subMenu), (std::vector<std::string> { "Alpha", "*Beta" }));

    box.chooseItem (1);
    ASSERT_TRUE (waitUntil ([&] { return box.getShownName() == "Alpha"; }));
    window.click (*findChild<juce::Button> (*editor, ">"));
    ASSERT_TRUE (waitUntil ([&] { return box.getShownName() == "Beta"; }));

    param (PanelProcessor::depth).setParamValue (77.0f);
    processor.SaveVar (true);
    box.refreshUI();
    EXPECT_EQ (box.getShownName(), "*Beta*");
}

TEST_F (Frame, TheColourEditorReseedsTheThemeAndClosesOnAClickElsewhere)
{
    const auto editor = openEditor();
    WindowRig window (*editor);
    EXPECT_EQ (listItems (editor->getLayout().createMainMenu()),
               (std::vector<std::string> { "Account", "Audio & Midi", "Change Colors", "Mods" }));

    editor->getLayout().handleMenuResult (AP_Layout::colours);
    const auto brightness = window.centreOf (*findChild<juce::Slider> (*editor, "Brightness"));
    // A hundred pixels to the right of the centre must take the brightness close to its top.
    window.drag (brightness, brightness.translated (100.0f, 0.0f));
    EXPECT_NEAR (getPaletteColour (Palette::seed).getBrightness(), 0.95f, 0.01f);
    ASSERT_NE (findChild<ColorShifter> (*editor), nullptr);

    window.click ({ 450.0f, 200.0f });
    // The colour editor is removed after the click has been handled, so its absence is waited for.
    EXPECT_TRUE (waitUntil ([&] { return findChild<ColorShifter> (*editor) == nullptr; }));
}

TEST_F (Frame, TheNoticeShowsWhileTheProcessorHasSomethingToSay)
{
    const auto editor = openEditor();
    auto& notice = *findChild<NotificationScreen> (*editor);

    processor.notification = { "Exporting", 40.0f };
    ASSERT_TRUE (waitUntil ([&] { return notice.isVisible(); }));
    // The notice covers the whole layout, toolbar included.
    EXPECT_EQ (notice.getBounds(), editor->getLayout().getLocalBounds());

    processor.notification = {};
    EXPECT_TRUE (waitUntil ([&] { return ! notice.isVisible(); }));
}

TEST_F (Frame, TwoTapsSetTheTempoAndAStaleTapIsForgotten)
{
    MetronomeWidget metronome;
    const auto tempoAfter = [&] (std::initializer_list<double> taps)
    {
        for (const auto time : taps)
            metronome.tap (time);

        return shared->getTransport().getBpm();
    };

    // 600 ms between taps is 60000 / 600 = 100 bpm.
    EXPECT_EQ (tempoAfter ({ 0.0, 600.0 }), 100.0);
    // 100 ms would be 600 bpm, so the tempo is held at its limit of 300.
    EXPECT_EQ (tempoAfter ({ 1000.0, 1100.0 }), 300.0);
    // The tap at 5000 comes 3 seconds after the last and starts afresh; only the 500 ms that
    // follow count, which is 120 bpm.
    EXPECT_EQ (tempoAfter ({ 2000.0, 5000.0, 5500.0 }), 120.0);
}

TEST_F (Frame, TheBeatDisplayCountsBeatsAndSurvivesAMeasureOfNone)
{
    MetronomeDisplay display;
    display.setSize (40, 10);
    TestPlayHead host;
    // Beat 6.5 is 2.5 into the second measure of four. A beat is 10 pixels wide here, so the third
    // one, from 20 to 29, is lit and the fourth is not.
    host.ppq = 6.5;

    shared->getTransport().updateFromDAW (&host);
    EXPECT_TRUE (pictureOf (display).getPixelAt (25, 5).isOpaque());
    EXPECT_TRUE (pictureOf (display).getPixelAt (35, 5).isTransparent());

    // With no beats in a measure there is no position to work out, and nothing may be drawn.
    host.timeSignature = { 0, 4 };
    shared->getTransport().updateFromDAW (&host);
    EXPECT_TRUE (pictureOf (display).getPixelAt (5, 5).isTransparent());
}

TEST_F (Frame, TheLoadReadoutRisesAtOnceAndSinksSlowly)
{
    CPU_Monitor monitor (processor);

    for (const auto load : { 0.2f, 0.9f, std::nanf (""), 0.2f })
        monitor.addReading (load);

    // 0.9 is shown at once, and the reading that is not a number leaves no trace. The last reading
    // then moves the display a twentieth of the way down: 0.9 - 0.05 * 0.7 = 0.865.
    EXPECT_FLOAT_EQ (monitor.getShownLoad(), 0.865f);
}
} // namespace spinroll::test
