/*
 * Puts each screen in a window rig, drives it with simulated clicks, typing and key presses, and
 * checks the outcome on the processor, on the screen itself or in the requests a loopback store
 * received. The helpers look children up by type or button text and deliver pending messages, so
 * that a screen has reacted before the next step. Results that may arrive later, such as rows,
 * loads and requests, are polled for instead.
 */
#include "core/ProbeProcessor.h"
#include "effects/tone/GainProcessor.h"
#include "store_ui/AccountUI.h"
#include "store_ui/PresetBrowserLayout.h"
#include "store_ui/PresetSavePanel.h"
#include "support/JuceCompat.h"
#include "support/LoopbackService.h"
#include "ui/frame/FramePanels.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll::test
{
namespace
{
// Accepts audio and keeps only the last file handed to it, which tells a test which search row was
// loaded.
struct AudioTaker : ProbeProcessor
{
    bool canLoadAudio() const override { return true; }
    void loadAudio (juce::File file) override { loaded = file; }

    juce::File loaded;
};

// Replaces the whole text of the panel's editor. JUCE's editor reports a change through a posted
// message, so the panel hears of it only once messages are delivered.
void type (juce::Component& panel, const juce::String& text)
{
    findChild<juce::TextEditor> (panel)->setText (text);
    deliverMessages();
}

// The button has to exist under exactly this name, because the result of the lookup is
// dereferenced unchecked.
void click (WindowRig& window, juce::Component& panel, const juce::String& buttonName)
{
    window.click (*findChild<juce::Button> (panel, buttonName));
    deliverMessages();
}

bool waitForRows (juce::Component& panel, int count)
{
    return waitUntil ([&] { return compat::getModel (*findChild<juce::ListBox> (panel))->getNumRows() == count; });
}

// The point lies 10 pixels below the top of the list box, converted to the panel's coordinates. It
// hits the first row only while the list is scrolled to its top.
WindowRig::Point firstRow (juce::Component& panel)
{
    return panel.getLocalPoint (findChild<juce::ListBox> (panel), WindowRig::Point (40.0f, 10.0f));
}

// Puts the account data straight into the processor's shared state, so a test needs no login
// screen. The account test expects these same values as lines of text.
void signIn (InternalPlugin& processor)
{
    processor.shared->update_QM_UserData (
        { "user", { { "id", 3 }, { "name", "Ada" }, { "email", "ada@example.com" }, { "balance", 25 } } });
}
} // namespace

TEST (PresetPanelScreens, APresetThatWasSavedIsFoundBySearchAndLoaded)
{
    GainProcessor effect;
    auto& gain = effect.param (GainProcessor::gain);

    // The last round leaves the gain at 0 dB, so the -20 dB expected at the end can only come from
    // loading "Deep Cut".
    for (const auto& [name, decibels] : { std::pair { "Big Boost", 12.0f }, { "Deep Cut", -20.0f }, { "Unity", 0.0f } })
    {
        gain.setParamValue (decibels);
        PresetSavePanel panel (effect);
        WindowRig window (panel);
        type (panel, name);
        window.savePicture ("preset-save-panel");
        click (window, panel, "Save");
        EXPECT_FALSE (panel.isVisible());
    }

    PresetBrowserLayout browser (effect);
    WindowRig window (browser);
    ASSERT_TRUE (waitForRows (browser, 3));
    // Nothing is selected yet, so there is nothing to load.
    EXPECT_FALSE (findChild<juce::Button> (browser, "Load")->isEnabled());
    window.click (firstRow (browser));
    window.savePicture ("preset-browser");

    // Lower case "cut" has to match "Deep Cut" alone, which takes the list from three rows to one.
    // The row is clicked again because the list now shows other content.
    type (browser, "cut");
    ASSERT_TRUE (waitForRows (browser, 1));
    window.click (firstRow (browser));
    click (window, browser, "Load");
    EXPECT_TRUE (waitUntil ([&] { return gain.getParamValue() == -20.0f; }));
}

TEST (PresetPanels, TheSavePanelOpensWithWhatIsTypedGoingIntoItsNameField)
{
    GainProcessor effect;
    showPresetSavePanel (effect);

    juce::Component* screen = nullptr;

    // Panels opened by the other tests are not looked for by reference here: the screen is found
    // by its window name, and the last match on the desktop wins.
    for (int index = 0; index < juce::Desktop::getInstance().getNumComponents(); ++index)
        if (auto* window = juce::Desktop::getInstance().getComponent (index); window->getName() == "Screen")
            screen = window;

    ASSERT_NE (screen, nullptr);
    auto* field = findChild<juce::TextEditor> (*screen);
    ASSERT_NE (field, nullptr);
    // Keyboard focus may arrive some time after the window opens, and keys sent before that would
    // miss the field.
    EXPECT_TRUE (waitUntil ([&] { return field->hasKeyboardFocus (false); }));

    // Typed as the user types: each key goes to whatever the window has focused.
    for (const auto character : juce::String ("Night Set"))
        screen->getPeer()->handleKeyPress (juce::KeyPress (0, {}, character));

    EXPECT_EQ (field->getText(), "Night Set");
    // The effect is a local of this test, so the windows are closed and their pending messages
    // delivered before it goes out of scope.
    SettingsWindow::closeAllSettingsWindows();
    deliverMessages();
}

TEST (PresetPanelScreens, TheNarrowSearchCoversTheLibraryAndTheStore)
{
    const auto kick = writeWav (homeFolder().getChildFile ("Music/Kick.wav"), stereo (sine (60.0, 0.5)));
    AudioTaker processor;
    processor.shared->getLibrary().scanDirectory (kick.getParentDirectory());

    LoopbackService store;
    // One recording serves both sources: it is the library's Kick.wav and also the content behind
    // the store's snare.wav.
    store.serveFile ("media/snare.wav", kick);
    store.setReply (service::getUrl (Endpoint::searchClips).getSubPath(),
                    { R"({"results":[{"id":4,"title":"Snare","path":")" + kick.getFullPathName().toStdString()
                      + R"(","preview_link":")" + store.getUrl ("media/snare.wav").toString (false).toStdString()
                      + R"("}]})" });

    SearchLayout search (processor);
    WindowRig window (search, 276, 428);
    click (window, search, "Samples");
    // One row comes from the scanned folder and one from the store's reply.
    ASSERT_TRUE (waitForRows (search, 2));
    window.savePicture ("search-narrow");

    window.doubleClick (firstRow (search));
    EXPECT_EQ (processor.loaded, kick);

    // 10 + 24 = 34 pixels down lies in the second row, the store's. Its result names Kick.wav as
    // path and snare.wav as preview link, so a loaded file called snare.wav shows that the preview
    // was fetched. That takes a download, hence the wait.
    window.doubleClick (firstRow (search).translated (0.0f, 24.0f));
    EXPECT_TRUE (waitUntil ([&] { return processor.loaded.getFileName() == "snare.wav"; }));
}

TEST (PresetPanelScreens, ASignedInUserSharesAPresetAndSignsOut)
{
    GainProcessor effect;
    LoopbackService store;
    signIn (effect);

    {
        PresetSavePanel panel (effect);
        WindowRig window (panel);
        type (panel, "Shared");
        click (window, panel, "Share in the store");
        window.savePicture ("preset-save-panel-sharing");
        click (window, panel, "Save");
    }

    // The panel and its window are already destroyed here, so the shared preset has to reach the
    // store without them.
    ASSERT_TRUE (waitUntil ([&] { return ! store.getRequests().empty(); }));
    EXPECT_EQ (store.getRequests().front().getField ("preset_name"), "Shared");

    AccountUI account (effect);
    WindowRig window (account);
    EXPECT_EQ (account.getLines(), juce::StringArray ("Ada", "ada@example.com", "Balance: 25"));
    window.savePicture ("account");

    click (window, account, "Sign Out");
    EXPECT_FALSE (effect.shared->is_Logged_In());
    EXPECT_EQ (account.getLines(), juce::StringArray ("Nobody is signed in"));
}

} // namespace spinroll::test
