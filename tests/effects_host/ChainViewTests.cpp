/*
 * Drives the effects chain's views with simulated mouse input and checks them against the chain
 * behind them. The ChainViews fixture supplies a processor whose chain has known effects, a host
 * and a running audio thread, so a gesture can be followed from a widget to a slot and on to the
 * sound. Much of a view's update arrives as a message or from another thread, so tests let
 * messages through or wait before they look. Tests that need ZamComp scan for it first and skip
 * themselves when it is not found.
 */
#include "effects_host/ChainFixture.h"
#include "effects_host/views/AudioNodeUI.h"
#include "effects_host/views/ControlsView.h"
#include "effects_host/views/EffectMenu.h"
#include "effects_host/views/EffectPanel.h"
#include "effects_host/views/EffectRowUI.h"
#include "effects_host/views/EffectsRack.h"
#include "effects_host/views/InternalPluginPanel.h"
#include "effects_host/views/PadDetailsRow.h"
#include "effects_host/views/PluginContainer.h"
#include "effects_host/views/PluginListWindow.h"
#include "ui/UiFixtures.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll::test
{
namespace
{
/** A chain that offers controls of its own, as the deck's does. */
class ChainWithControls : public EffectsHost
{
public:
    ChainWithControls() : EffectsHost (nullptr) { setHostDisplayName ("Test Deck"); }

    juce::StringArray getListOfControls() override { return { "Mixer", "Rack", "Other" }; }
    std::unique_ptr<juce::Component> createCustomControl (int index) override
    {
        return std::make_unique<AudioNodeUI> (&strip, getListOfControls()[index]);
    }

private:
    // The AudioNodeUI made above is given this member's address, so a control must be gone before
    // its chain is destroyed.
    AudioNode strip;
};

// Searches submenus too and returns 0 when no item has the text, the id that JUCE reserves for no
// choice. The menu is built anew on each call, so it reflects a sort order that was changed since
// the last one.
int findMenuId (const juce::String& text)
{
    const auto menu = createEffectMenu();

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().text == text)
            return items.getItem().itemID;

    return 0;
}

class ChainViews : public UiTest
{
protected:
    // The body runs before the members are destroyed, so a menu or alert that is still open goes
    // while the processor exists. The sort order is shared by all tests in the process, so the
    // alphabetical order that one test chooses is put back here.
    ~ChainViews() override
    {
        dismissMenusAndAlerts();
        PluginReferencer::setSortBy (juce::KnownPluginList::sortByManufacturer);
    }

    // Each member refers to the one before it. They are destroyed in reverse: the audio thread
    // first, then the host, then the processor.
    ChainProcessor master;
    TestHost host { master };
    AudioThread audio { host };
};

using ChainScreens = ChainViews;
using PluginWindows = UiTest;
} // namespace

TEST_F (ChainViews, APanelLoadsPlaysAndOpensItsEffect)
{
    EffectPanel panel (&master.slot());
    WindowRig window (panel, 200, 200);
    auto& view = *findChild<juce::Button> (panel, "viewPlugin");
    EXPECT_FALSE (view.isEnabled());

    // The menu opens on the press, so it is checked and dismissed before the button is released.
    window.press (window.centreOf (*findChild<EffectSelector> (panel)));
    EXPECT_TRUE (isMenuOpen());
    dismissMenusAndAlerts();
    window.release();

    // The menu's choices are made by calling its callback directly. "ABC" only changes the sort
    // order, and the id of "Gain" is looked up after that.
    myMenuCallback (findMenuId ("ABC"), &master.slot());
    EXPECT_EQ (PluginReferencer::getSortBy(), juce::KnownPluginList::sortAlphabetically);
    myMenuCallback (findMenuId ("Gain"), &master.slot());
    master.settle();
    EXPECT_EQ (findChild<EffectSelector> (panel)->getText(), "Gain");

    const auto pad = window.centreOf (*findChild<XY_EffectPad> (panel));
    // Dragging to the window's left edge at the same height turns the gain down until the peak is
    // below 0.001. The audio runs on another thread, hence the wait.
    window.drag (pad, pad.withX (0.0f));
    EXPECT_TRUE (waitUntil ([&] { return audio.getLatestPeak() < 0.001; }));

    window.click (view);
    auto* opened = findWindow<PluginWindow>();
    ASSERT_NE (opened, nullptr);
    EXPECT_EQ (PluginWindow::getWindowFor (master.slot().getPlugin(), false), opened);

    // Removing the effect has to close its window. `opened` may dangle from here on, so the window
    // is looked up again.
    master.slot().removePlugin();
    deliverMessages();
    EXPECT_EQ (findWindow<PluginWindow>(), nullptr);
}

TEST_F (ChainViews, TheRackTakesDropsAndFollowsASwap)
{
    EffectsRack rack (&master.chain());
    auto& panel = *findChild<EffectPanel> (rack);

    // The rack's panels accept a drag by its description: plain text is refused, while the
    // identifier string of a known plug-in loads it.
    EXPECT_FALSE (panel.isInterestedInDragSource ({ "a sample", nullptr, {} }));
    panel.itemDropped ({ master.findKnown ("Gain").createIdentifierString(), nullptr, {} });
    master.settle();
    // Gain moves from slot 0 to slot 3, so the last selector shows its name and the first falls
    // back to "Effect", the text of an empty slot.
    master.chain().swapEffects (0, 3);
    deliverMessages();

    EXPECT_EQ (findChildren<EffectSelector> (rack).front()->getText(), "Effect");
    EXPECT_EQ (findChildren<EffectSelector> (rack).back()->getText(), "Gain");
}

TEST_F (ChainViews, ARowDropsItsEditorBeforeItsEffectIsReplacedOrRemoved)
{
    if (! master.scan ("ZamComp"))
        GTEST_SKIP() << "zam-plugins is not installed";

    master.loadGain (0.0f);
    EffectRowUI row (&master.slot());
    WindowRig window (row, 400, 150);
    // A SafePointer turns null when its component is deleted, which lets the test see when the
    // editor goes. It must be set at first, or the later check would prove nothing.
    const juce::Component::SafePointer editor (row.getEmbeddedEditor());
    ASSERT_NE (editor, nullptr);

    master.slot().loadPlugin (master.findKnown ("ZamComp"), true);
    master.slot().refreshLoadedPlugin();
    // Checked before any message is delivered: the old editor has to go during the replacement
    // itself. The row's new name and sliders may come with the messages.
    EXPECT_EQ (editor, nullptr);
    deliverMessages();
    EXPECT_EQ (row.getName(), "ZamComp");
    EXPECT_NE (findChild<QM_Slider> (row, "Makeup"), nullptr);

    master.loadGain (0.0f);
    EXPECT_NE (row.getEmbeddedEditor(), nullptr);
    // On a slot that holds an effect, the "load" button removes it.
    window.click (*findChild<juce::Button> (row, "load"));
    deliverMessages();
    EXPECT_FALSE (master.slot().isLoaded());
    EXPECT_EQ (row.getEmbeddedEditor(), nullptr);
}

TEST_F (ChainViews, TheChainRowFoldsAddsTearsOffAndOutlivesItsChain)
{
    auto chain = std::make_unique<ChainWithControls>();
    Panel panel (900, 160);
    auto& row = panel.add<CollapsingRowUI> ({ 0, 0, 100, 150 }, static_cast<EffectsHost*> (chain.get()));
    WindowRig window (panel);

    auto& slotRow = *findChild<EffectRowUI> (row);
    window.click (slotRow);
    EXPECT_TRUE (waitUntil ([&] { return slotRow.getWidth() == 250; }));

    window.click (*findChild<juce::Button> (row, "add"));
    EXPECT_EQ (chain->getNumSlots(), 2);
    window.click (*findChild<juce::Button> (row, "Rack"));

    // Rebuilding may replace the children, so they are searched for again instead of using
    // `slotRow`. The unfolded width of 250 and the chosen "Rack" control have to survive it.
    row.rebuildRowItems();
    EXPECT_EQ (findChild<EffectRowUI> (row)->getWidth(), 250);
    EXPECT_EQ (findChild<ControlsContainer> (row)->getName(), "Rack");

    const auto edge = findChild<ControlsContainer> (row)->getPosition().toFloat().translated (40.0f, 5.0f);
    // The drag ends 300 pixels further down, outside a panel that is 160 high, and this tears the
    // control off into a window of its own.
    window.drag (edge, edge.translated (0.0f, 300.0f));
    EXPECT_NE (findWindow<SettingsWindow>(), nullptr);

    // The control points into the chain's strip, so it is cleared before the chain goes. The click
    // on "add" then meets a row without a chain and must do no harm, and the row can still take
    // another chain.
    findChild<ControlsContainer> (row)->clearUI();
    chain.reset();
    window.click (*findChild<juce::Button> (row, "add"));
    row.setEffectsHost (&master.chain());
    EXPECT_EQ (findChildren<EffectRowUI> (row).size(), 4u);
}

TEST_F (ChainViews, TheDetailsRowFollowsTheFocusUnlessLocked)
{
    ChainProcessor other;
    PadDetailsRow details (&master.chain());
    WindowRig window (details);

    other.focus();
    ASSERT_TRUE (waitUntil ([&] { return details.getEffectsHost() == &other.chain(); }));

    window.click (*findChild<juce::Button> (details, "lock"));
    // While locked, the row has to ignore this call. The drop shows it: Gain lands in the other
    // chain, not in the one just offered.
    details.setEffectsHost (&master.chain());
    details.itemDropped ({ master.findKnown ("Gain").createIdentifierString(), nullptr, {} });
    other.settle();
    EXPECT_TRUE (other.slot().isLoaded());
}

TEST_F (PluginWindows, CloseBeforeTheirPluginAndTheListGoesWithTheLastMaster)
{
    // Returns the processor with its editor open, so that the caller decides when it is destroyed.
    // The count covers all plug-in windows, so earlier ones must be closed by then.
    const auto withWindowOpen = []
    {
        auto chain = std::make_unique<ChainProcessor>();
        chain->load ("ZamComp");
        showExternalEditor (chain->slot());
        EXPECT_EQ (PluginWindow::getNumOpenWindows(), 1);
        return chain;
    };

    // This master lives to the end and keeps the list window open when `second` goes. The test
    // uses the plain UiTest fixture, as the master in ChainViews would outlive this one.
    auto first = std::make_unique<ChainProcessor>();

    if (! first->scan ("ZamComp"))
        GTEST_SKIP() << "zam-plugins is not installed";

    // A chain that is no master has only its slots' wrappers to close the window.
    auto inner = withWindowOpen();
    inner->setAsMasterProcessor (false);
    // No messages are delivered before the count, so the window has to close within the
    // destruction.
    inner.reset();
    EXPECT_EQ (PluginWindow::getNumOpenWindows(), 0);

    PluginListWindow::open();
    auto second = withWindowOpen();
    second.reset();
    EXPECT_EQ (PluginWindow::getNumOpenWindows(), 0);
    EXPECT_NE (findWindow<PluginListWindow>(), nullptr) << "another master is still there";

    first.reset();
    EXPECT_EQ (findWindow<PluginListWindow>(), nullptr);
}

TEST_F (ChainScreens, AScanSkipsWhatCrashedAndAPluginShowsItsOwnWindow)
{
    if (! master.scan ("ZamComp"))
        GTEST_SKIP() << "zam-plugins is not installed";

    const juce::File installed (master.findKnown ("ZamComp").fileOrIdentifier);
    const auto crashed = installed.getSiblingFile ("ZamGate.vst3").getFullPathName();
    // Stands in for a scan that died at ZamGate. The path is written before the window opens and
    // is also among the files to scan, so only the crash list can keep it out.
    PluginListWindow::getCrashListFile().create();
    PluginListWindow::getCrashListFile().replaceWithText (crashed);

    auto& listWindow = *PluginListWindow::open();
    auto& list = *findChild<juce::PluginListComponent> (listWindow);
    list.scanFor (*shared->getFormatManager().getFormat (0),
                  { crashed, installed.getSiblingFile ("ZamEQ2.vst3").getFullPathName() });
    ASSERT_TRUE (waitUntil ([&] { return ! list.isScanning(); }));
    EXPECT_TRUE (shared->getKnownPlugins().getBlacklistedFiles().contains (crashed));
    EXPECT_EQ (shared->getKnownPlugins().getTypeForFile (crashed), nullptr);
    dismissMenusAndAlerts();

    // The list is a window of its own, so its image is placed in a panel that the rig can show and
    // save.
    Panel picture (listWindow.getWidth(), listWindow.getHeight());
    picture.add<juce::ImageComponent> (picture.getLocalBounds()).setImage (pictureOf (listWindow));
    WindowRig (picture).savePicture ("plugin-list");
    PluginListWindow::closeAll();

    master.load ("ZamEQ2");
    showExternalEditor (master.slot());
    audio.waitForBlocks (20);
    ASSERT_NE (findWindow<PluginWindow>(), nullptr);
    // The window must hold the plug-in's active editor itself.
    EXPECT_EQ (findWindow<PluginWindow>()->getContentComponent(), master.slot().getPlugin()->getActiveEditor());
}

TEST_F (ChainScreens, RackPanelsAndRows)
{
    auto& gain = master.loadGain (-6.0f);

    if (master.scan ("ZamComp"))
        master.load ("ZamComp", 1);

    // The chain, the reference and the button are declared before the panel, whose views are given
    // their addresses, so they outlive it.
    ChainWithControls deck;
    EffectsReferencer reference (&deck);
    juce::TextButton framed ("Editor");

    Panel panel (1200, 690);
    panel.add<EffectsRack> ({ 0, 0, 320, 250 }, &master.chain());
    panel.add<EffectsRack> ({ 330, 0, 680, 160 }, &master.chain());
    panel.add<EffectsRack> ({ 330, 170, 240, 80 }, &master.chain());
    panel.add<InternalPluginPanel> ({ 1020, 0, 80, 160 }, &gain);
    panel.add<PadDetailsRow> ({ 0, 260, 1200, 220 }, &master.chain());
    panel.add<ControlsContainer> ({ 0, 490, 120, 150 }, &deck);
    panel.add<ControlsView> ({ 140, 490, 160, 200 }, &reference);
    panel.add<EffectRowUI> ({ 310, 490, 250, 150 }, &master.slot (2));
    panel.add<AudioNodeUI> ({ 570, 490, 100, 150 }, &master.outNode, "Master");
    panel.add<PluginContainer> ({ 680, 490, 300, 200 }, &framed);
    // Stretches the second effect row found to 450, well beyond the 250 that a row unfolds to.
    findChildren<EffectRowUI> (panel)[1]->setSize (450, 200);

    WindowRig window (panel);
    audio.waitForBlocks (30);
    window.savePicture ("effects-chain");
}
} // namespace spinroll::test
