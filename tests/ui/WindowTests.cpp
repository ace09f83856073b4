/*
 * Checks how settings windows, their overlay, menus and notices open, move to the desktop and go
 * away. Content handed to Screen::show() is no longer owned by the test, so the tests hold a
 * Watch, a pointer that turns null when the component is deleted. From the content they reach the
 * SettingsWindow around it, and the overlay is looked up by type. Clicks go through the native
 * peer, so they take the same path as real mouse input.
 */
#include "ui/UiFixtures.h"
#include "ui/frame/AP_Editor.h"
#include "ui/widgets/ParameterMenu.h"
#include "ui/widgets/Screen.h"

namespace spinroll::test
{
namespace
{
using Watch = juce::Component::SafePointer<juce::Component>;

/** Opens a panel and returns a watch on it. */
Watch open (const juce::AudioProcessor* shownProcessor)
{
    auto panel = std::make_unique<Panel> (300, 200);
    // The watch has to be made before the panel is moved away, because the unique_ptr is empty
    // afterwards.
    const Watch watch (panel.get());
    Screen::show (std::move (panel), "Title", shownProcessor);
    return watch;
}

// Works only while the content is alive and inside a window, as neither pointer is checked.
SettingsWindow& windowOf (const Watch& content)
{
    return *content->findParentComponentOfClass<SettingsWindow>();
}

// Sends a move, a press and a release at a point in the window's own coordinates. Any of these can
// delete the window, so the watch is checked before each one.
void click (juce::Component& window, juce::Point<float> point)
{
    const Watch watch (&window);

    for (const auto buttons : { 0, static_cast<int> (juce::ModifierKeys::leftButtonModifier), 0 })
        if (watch != nullptr)
            watch->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, buttons, 0.0f,
                                                0.0f, juce::Time::currentTimeMillis());
}

using Windows = UiTest;
} // namespace

TEST_F (Windows, AWindowFitsItsScaledContentAndStaysCentred)
{
    const auto content = open (&processor);
    auto& window = windowOf (content);
    // The content is drawn at 1.25 times its size, with 8 pixels added to the width and 32 to the
    // height: 300 x 1.25 + 8 = 383 and 200 x 1.25 + 32 = 282. The resized content follows the same
    // sum, giving 508 by 157.
    EXPECT_EQ (window.getLocalBounds(), juce::Rectangle (383, 282));
    EXPECT_EQ (content->getPosition(), juce::Point (3, 22));

    content->setSize (400, 100);
    EXPECT_EQ (window.getLocalBounds(), juce::Rectangle (508, 157));
    // Centres are whole pixels, so an odd size can put them one apart.
    EXPECT_LE (window.getBounds().getCentre().getDistanceFrom (findWindow<Screen>()->getLocalBounds().getCentre()), 1);
}

// Runs each way of closing on a fresh window. Whichever component goes first, the others must
// follow at once, without waiting for the message loop.
TEST_F (Windows, EveryWayOfClosingDeletesOverlayWindowAndContentOnce)
{
    const std::function<void (const Watch&)> ways[] {
        [] (const Watch&) {
            click (*findWindow<Screen>(), { 5.0f, 5.0f });
        },
        [] (const Watch& content)
        { click (*findWindow<Screen>(), windowOf (content).getBounds().getTopRight().translated (-12, 12).toFloat()); },
        [] (const Watch& content) { content->setVisible (false); },
        [] (const Watch& content) { windowOf (content).setVisible (false); },
        [] (const Watch& content) { delete &windowOf (content); },
        [] (const Watch&) { delete findWindow<Screen>(); },
        [] (const Watch&) { SettingsWindow::closeAllSettingsWindows(); }
    };

    for (const auto& close : ways)
    {
        // The distance from the start of the array is the index of the failing case, since a
        // lambda has no name to print.
        SCOPED_TRACE (&close - ways);
        const auto content = open (nullptr);
        // A click inside the window must not count as one on the overlay around it, which would
        // close everything.
        click (*findWindow<Screen>(), windowOf (content).getBounds().getCentre().toFloat());
        ASSERT_NE (content, nullptr);

        close (content);
        EXPECT_EQ (content, nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }
}

TEST_F (Windows, APressOnTheTitleBarDetachesTheWindowWhereItStands)
{
    const auto content = open (&processor);
    auto& window = windowOf (content);
    const auto before = window.getScreenBounds();

    // The title bar ends between these two clicks: 30 pixels down is below it and does nothing,
    // while 29 is its last row and detaches the window.
    click (*findWindow<Screen>(), window.getPosition().translated (1, 30).toFloat());
    EXPECT_FALSE (window.isOnDesktop());
    click (*findWindow<Screen>(), window.getPosition().translated (1, 29).toFloat());

    EXPECT_TRUE (window.isOnDesktop());
    // The window changes its parent from overlay to desktop, so only screen coordinates can show
    // that it has not moved.
    EXPECT_EQ (window.getScreenBounds(), before);
    EXPECT_EQ (findWindow<Screen>(), nullptr);
    EXPECT_FALSE (findChild<juce::Button> (window, "Desktop")->isVisible());
}

TEST_F (Windows, AWindowDetachesItselfWhenNothingHasTheFocus)
{
    const auto content = open (&processor);
    ASSERT_TRUE (waitUntil (
        [&]
        {
            // Focus is taken away again on each check, in case a component regains it in the
            // meantime.
            juce::Component::unfocusAllComponents();
            return findWindow<Screen>() == nullptr;
        }));

    ASSERT_NE (content, nullptr);
    EXPECT_TRUE (content->isShowing());
}

TEST_F (Windows, NothingThatShowsAProcessorOutlivesIt)
{
    const auto unrelated = open (&processor);
    // This window shows the fixture's processor and is the control: it has to survive when the
    // other processor goes.
    windowOf (unrelated).placeOnDesktop();

    auto doomed = std::make_unique<PanelProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> editor (doomed->createEditor());
    auto& knob = *findChild<QM_Slider> (*editor);
    auto window = std::make_unique<WindowRig> (*editor);
    window->rightClick (window->centreOf (knob));
    ASSERT_TRUE (isMenuOpen());

    windowOf (open (doomed.get())).placeOnDesktop();
    myMenuCallback (ParameterMenuId::editor, &knob);
    myMenuCallback (ParameterMenuId::modMixer, &knob);
    AP_Layout::findAround (knob)->handleMenuResult (AP_Layout::mods);
    // The unrelated window, the editor's window, its menu, the placed settings window and the
    // three opened from the knob and the layout make seven.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 7);

    // Taken down from the outside in: the rig refers to the editor, and JUCE requires an editor to
    // be deleted before its processor. The knob reference is dead once the editor is gone.
    window.reset();
    editor.reset();
    doomed.reset();

    // Some windows may close only when messages are handled, so the count is awaited. The one left
    // is the unrelated window.
    EXPECT_TRUE (waitUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 1; }));
    EXPECT_NE (unrelated, nullptr);
}

TEST_F (Windows, ANoticeFromAnyThreadShowsItselfAndGoesAway)
{
    // The thread is joined before any messages are handled here, so the call must return without
    // waiting for the message thread.
    std::thread ([] { displayMessageWindow ("Ten chars."); }).join();

    ASSERT_TRUE (waitUntil ([] { return findWindow<DisplayWindow>() != nullptr; }));
    EXPECT_EQ (findWindow<DisplayWindow>()->getMessage(), "Ten chars.");
    // Nothing closes the notice, so it has to disappear by itself.
    EXPECT_TRUE (waitUntil ([] { return findWindow<DisplayWindow>() == nullptr; }));
}

TEST_F (Windows, TooltipsAndNoticesLetTheirClicksThroughToTheWindowBeneath)
{
    displayMessageWindow ("Passing by");
    // Being created is not enough: the check needs a notice that is already on the desktop.
    ASSERT_TRUE (waitUntil (
        [] { return findWindow<DisplayWindow>() != nullptr && findWindow<DisplayWindow>()->isOnDesktop(); }));
    EXPECT_TRUE (ClickThrough::passesClicks (*findWindow<DisplayWindow>()));

    ClickThroughTooltipWindow tooltip;
    tooltip.displayTip ({ 100, 100 }, "A tip");
    ASSERT_TRUE (tooltip.isOnDesktop());
    EXPECT_TRUE (ClickThrough::passesClicks (tooltip));

    // A window that takes its clicks keeps them.
    juce::Component window;
    window.setBounds (0, 0, 50, 50);
    window.addToDesktop (0);
    EXPECT_FALSE (ClickThrough::passesClicks (window));
}
} // namespace spinroll::test
