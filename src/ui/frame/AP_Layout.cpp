#include "ui/frame/AP_Layout.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "ui/frame/CPU_Monitor.h"
#include "ui/frame/FramePanels.h"
#include "ui/frame/MetronomeWidget.h"
#include "ui/frame/NotificationScreen.h"
#include "ui/frame/PresetQuickLaunch.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/PresetsComboBox.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll
{
namespace
{
constexpr int margin = 4;
constexpr int toolbarHeight = 25;
constexpr int itemY = 2, itemSize = 21;
constexpr int presetsBoxWidth = 100, cpuMonitorWidth = 50, metronomeWidth = 130;
constexpr int quickRowHeight = 35, modRowHeight = 135;
constexpr int sideEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

/** Puts an item into the toolbar and returns its right edge. */
int place (juce::Component& item, int x, int width = itemSize)
{
    item.setBounds (x, itemY, width, itemSize);
    return item.getRight();
}

/** A button that is always drawn lit. */
void setUpAction (juce::Button& button, const juce::String& tooltip, int connectedEdges, std::function<void()> action)
{
    button.setTooltip (tooltip);
    button.setConnectedEdges (connectedEdges);
    button.setToggleState (true, juce::dontSendNotification);
    button.onClick = std::move (action);
}

void setStarImage (juce::DrawableButton& button)
{
    juce::Path outline;
    outline.addStar ({ 10.0f, 10.0f }, 5, 5.0f, 10.0f);

    juce::DrawablePath star;
    star.setPath (outline);
    star.setFill (juce::Colours::transparentBlack);
    star.setStrokeFill (juce::Colours::yellow);
    star.setStrokeThickness (2.0f);
    button.setImages (&star);
}
} // namespace

AP_Layout::AP_Layout (std::unique_ptr<juce::Component> view, InternalPlugin& shownProcessor)
    : processor (shownProcessor),
      nativeUI (view != nullptr ? std::move (view) : std::make_unique<juce::Component>()),
      nativeMinWidth (std::max (nativeUI->getWidth(), minViewWidth)),
      nativeMinHeight (std::max (nativeUI->getHeight(), minViewHeight)),
      notificationScreen (std::make_unique<NotificationScreen> (&processor)),
      metronome (std::make_unique<MetronomeWidget>()),
      cpuMonitor (std::make_unique<CPU_Monitor> (processor)),
      enableButton (std::make_unique<QM_Button> (&processor.enabled)),
      liveButton (std::make_unique<QM_Button> (&processor.live)),
      quickLaunch (std::make_unique<PresetQuickLaunch> (processor)),
      presetsBox (std::make_unique<PresetsComboBox> (&processor)),
      overlayState (readOverlayState())
{
    setUpSwitches();
    addAndMakeVisible (*cpuMonitor);
    setUpPresetControls();
    setUpMenuButton();

    addChildComponent (*metronome);
    addChildComponent (*quickLaunch);
    addAndMakeVisible (*nativeUI);
    addChildComponent (*notificationScreen);

    debugButton.setColour (juce::TextButton::buttonColourId, juce::Colours::orange);
    debugButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    debugButton.setAlwaysOnTop (true);
    addChildComponent (debugButton);

    tooltipWindow->setOpaque (false);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    resized();
    startTimer (100);
}

AP_Layout::~AP_Layout()
{
    // Children that change their bounds on their way out must not start a layout of those already gone.
    isLayingOut = true;
    colourShifter.deleteAndZero();
}

AP_Layout* AP_Layout::findAround (const juce::Component& component)
{
    return component.findParentComponentOfClass<AP_Layout>();
}

void AP_Layout::setUpSwitches()
{
    enableButton->onClick = [this] { nativeUI->setEnabled (processor.enabled.isOn()); };
    addAndMakeVisible (*enableButton);
    addAndMakeVisible (*liveButton);

    setButtonIcon (automationButton, Icon::mixModsIcon);
    automationButton.setTooltip ("Automation & Mods");
    automationButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::purple);
    automationButton.setColour (juce::TextButton::textColourOffId, juce::Colours::purple);
    automationButton.setColour (juce::TextButton::textColourOnId, juce::Colours::purple.withMultipliedLightness (2.0f));
    setStarImage (favouritesButton);

    for (auto* rowButton : { &automationButton, &favouritesButton })
    {
        rowButton->setClickingTogglesState (true);
        rowButton->onClick = [this] { resized(); };
        addAndMakeVisible (rowButton);
    }
}

void AP_Layout::setUpPresetControls()
{
    setUpAction (prevButton, "Previous Preset", juce::Button::ConnectedOnRight, [this] { processor.prevPreset(); });
    setUpAction (nextButton, "Next Preset", juce::Button::ConnectedOnLeft, [this] { processor.nextPreset(); });
    setUpAction (browseButton, "Browse presets", juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                 [this] { showPresetBrowser (processor, SettingsWindow::standardScale); });
    setUpAction (saveButton, "Save preset", sideEdges, [this] { showPresetSavePanel (processor); });
    setUpAction (refreshButton, "Refresh\nRefresh this preset from the server", sideEdges,
                 [this] { processor.refreshPreset(); });

    setButtonIcon (browseButton, Icon::searchIcon);
    setButtonIcon (saveButton, Icon::downloadIcon);
    setButtonIcon (refreshButton, Icon::refreshIcon);
    refreshButton.setToggleState (false, juce::dontSendNotification);
    refreshButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    refreshButton.setWantsKeyboardFocus (false);

    for (auto* control : std::initializer_list<juce::Component*> { presetsBox.get(), &prevButton, &nextButton,
                                                                   &browseButton, &saveButton, &refreshButton })
        addAndMakeVisible (control);
}

void AP_Layout::setUpMenuButton()
{
    setUpAction (menuButton, {}, sideEdges,
                 [this]
                 {
                     createMainMenu().showMenuAsync (
                         juce::PopupMenu::Options().withTargetComponent (menuButton).withDeletionCheck (*this),
                         [frame = SafePointer (this)] (int result)
                         {
                             if (frame != nullptr)
                                 frame->handleMenuResult (result);
                         });
                 });

    setButtonIcon (menuButton, Icon::menuIcon);
    menuButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::gold.withAlpha (0.0f));
    addAndMakeVisible (menuButton);
}

void AP_Layout::addToolbarItem (juce::Component& item)
{
    toolbarItems.add (&item);
    addChildComponent (item);
    resized();
}

void AP_Layout::setToolbarVisible (bool shouldBeVisible)
{
    for (auto* control :
         std::initializer_list<juce::Component*> { presetsBox.get(), &prevButton, &nextButton, &browseButton,
                                                   &saveButton, &refreshButton, &favouritesButton })
        control->setVisible (shouldBeVisible);
}

void AP_Layout::showRecMods (bool shouldShow)
{
    automationButton.setVisible (shouldShow);
}

void AP_Layout::showAudioLevels (bool in, bool out)
{
    const auto addMeter = [this] (std::unique_ptr<AudioLevelIndicator>& meter, AudioNode& strip, const char* name)
    {
        if (meter != nullptr)
            return;

        meter = std::make_unique<AudioLevelIndicator> (&strip, name);
        meter->setSize (7, 20);
        meter->setVisible (true);
        addToolbarItem (*meter);
    };

    if (in)
        addMeter (inputMeter, processor.inNode, "In");

    if (out)
        addMeter (outputMeter, processor.outNode, "Out");
}

void AP_Layout::setMiniMode (bool shouldBeMini)
{
    miniMode = shouldBeMini;
    resized();
    repaint();
}

void AP_Layout::toggleDebugUI()
{
    sharedData->showDebug = ! sharedData->showDebug;
    nativeUI->resized();
    resized();
}

void AP_Layout::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::background));
}

AP_Layout::StateMarks AP_Layout::getStateMarks() const
{
    const auto state = readOverlayState();
    StateMarks marks;

    if (! state.enabled)
        marks.dimmed = getLocalBounds().withTop (toolbarHeight - 1);

    // With the state enabled and not live, the strip's colour is transparent.
    if (state.enabled && ! state.live)
        return marks;

    // Compact mode moves the buttons out of sight, but the overlay stays with their row.
    const auto onRow = [] (const juce::Component& button) { return button.getBounds().withY (itemY); };
    marks.colour = (state.live ? processor.live : processor.enabled).getParam()->getColor();
    marks.strip = getLocalBounds().withY (onRow (*liveButton).getBottom() + 1).withHeight (10);
    marks.ring =
        (state.live ? onRow (*enableButton).getUnion (onRow (*liveButton)) : onRow (*enableButton)).expanded (2);
    return marks;
}

juce::RectangleList<int> AP_Layout::getOverlayArea() const
{
    constexpr int ringReach = 2; // half the ring's line and its smoothing
    const auto marks = getStateMarks();
    juce::RectangleList<int> area;
    area.add (marks.dimmed);
    area.add (marks.strip);

    if (! marks.ring.isEmpty())
        area.add (marks.ring.expanded (ringReach));

    return area;
}

void AP_Layout::paintOverChildren (juce::Graphics& g)
{
    const auto marks = getStateMarks();

    if (! marks.dimmed.isEmpty())
    {
        g.setColour (findColour (Palette::backgroundDark).withAlpha (0.33f));
        g.fillRect (marks.dimmed);
    }

    if (marks.strip.isEmpty())
        return;

    const auto colour = marks.colour;
    auto glow =
        juce::ColourGradient::vertical (colour.withAlpha (0.25f), colour.withAlpha (0.0f), marks.strip.withTop (0));
    glow.addColour (0.5, colour);
    glow.addColour (0.7, colour);
    g.setGradientFill (glow);
    g.fillRect (marks.strip);
    g.drawRoundedRectangle (marks.ring.toFloat(), 8.0f, 2.25f);
}

void AP_Layout::resized()
{
    if (isLayingOut)
        return;

    const juce::ScopedValueSetter scope (isLayingOut, true);
    setToolbarVisible (! miniMode);

    if (miniMode)
        resized_mini();
    else
        layOutFullFrame();
}

void AP_Layout::resized_mini()
{
    // A view need not be opaque, so the rest is moved out from under it. The next full layout brings it back.
    for (auto* child : getChildren())
        if (child != nativeUI.get() && child != notificationScreen.get())
            child->setTopLeftPosition (child->getX(), -child->getHeight());

    nativeUI->setBounds (0, 0, getParentWidth(), getParentHeight());
    nativeUI->toFront (false);
}

void AP_Layout::layOutFullFrame()
{
    const auto width = nativeMinWidth + 2 * margin;

    menuButton.setBounds (width - toolbarHeight, itemY, itemSize, itemSize);
    layOutRightGroup();
    layOutPresetGroup (layOutLeftGroup());

    debugButton.setBounds (width - 40, 30, 35, itemSize);
    debugButton.setVisible (sharedData->showDebug);

    nativeUI->setBounds (margin, layOutRows(), nativeMinWidth, nativeMinHeight);
    setSize (width, nativeUI->getBottom() + margin);
}

/** Returns where the added items end, or 0 when there are none. */
int AP_Layout::layOutLeftGroup()
{
    auto x = place (*liveButton, place (*enableButton, margin));
    x = place (automationButton, x + 16) + 8;

    for (auto& item : toolbarItems)
        if (item != nullptr)
            x = place (*item, x, item->getWidth());

    return toolbarItems.isEmpty() ? 0 : x;
}

void AP_Layout::layOutPresetGroup (int leftGroupEnd)
{
    constexpr int favouritesGap = 8;
    const auto centredStart = (nativeMinWidth + 2 * margin - presetsBoxWidth) / 2 - itemSize;

    auto x = place (prevButton, std::max (centredStart, leftGroupEnd));
    x = place (nextButton, place (*presetsBox, x, presetsBoxWidth)) + margin;

    for (auto* button : { &browseButton, &saveButton, &refreshButton })
        x = place (*button, x);

    // A group that was pushed to the right gives up its gap to the load readout.
    const auto gap = leftGroupEnd > centredStart ? juce::jlimit (0, favouritesGap, cpuMonitor->getX() - itemSize - x)
                                                 : favouritesGap;
    place (favouritesButton, x + gap);
}

void AP_Layout::layOutRightGroup()
{
    cpuMonitor->setBounds (menuButton.getX() - cpuMonitorWidth, 5, cpuMonitorWidth, 15);
    place (*metronome, cpuMonitor->getX() - metronomeWidth, metronomeWidth);
}

/** Returns where the processor's view starts. */
int AP_Layout::layOutRows()
{
    quickLaunch->setBounds (margin, toolbarHeight, nativeMinWidth, quickRowHeight);
    quickLaunch->setVisible (favouritesButton.getToggleState());

    // The rack polls its modulators, so it is not built until it is first asked for.
    if (automationButton.getToggleState() && modRow == nullptr)
    {
        modRow = createModRow (processor);
        addChildComponent (*modRow);
    }

    if (modRow != nullptr)
    {
        modRow->setBounds (margin, toolbarHeight + margin, nativeMinWidth, modRowHeight);
        modRow->setVisible (automationButton.getToggleState());
    }

    if (automationButton.getToggleState())
        return modRow->getBottom() + margin;

    return quickLaunch->isVisible() ? quickLaunch->getBottom() + 2 : toolbarHeight;
}

void AP_Layout::childBoundsChanged (juce::Component* child)
{
    if (! isLayingOut && (child == nativeUI.get() || child == quickLaunch.get()))
        resized();
}

void AP_Layout::timerCallback()
{
    const auto state = readOverlayState();

    if (std::exchange (overlayState, state) != state)
        repaint();

    // The host or a controller may switch on again what the button switched off.
    if (state.enabled || state.live)
        nativeUI->setEnabled (true);
}

AP_Layout::OverlayState AP_Layout::readOverlayState() const
{
    return { processor.live.isOn(), processor.enabled.isOn(), processor.isRecordingMods() };
}
} // namespace spinroll
