/*
 * Frames a component with a title bar and two buttons and keeps the window's size matched to the
 * scaled content. Opened by Screen::show(), the window starts attached to a Screen and moves to
 * the desktop when its title is pressed, the desktop button is clicked or the timer finds the
 * focus gone. Closing deletes the window itself, and a Screen that still holds it hears of this as
 * its listener and lets go of its pointer.
 */
#include "ui/widgets/SettingsWindow.h"

#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/widgets/FloatingWindows.h"

namespace spinroll
{
namespace
{
constexpr int titleHeight = 24;
constexpr int margin = 4;
constexpr int lowestDraggableY = 29;
constexpr int buttonSize = 20;
constexpr int buttonGap = 2;
constexpr int focusCheckMs = 100;
} // namespace

// A null content is replaced by an empty component, so the other methods can use the pointer
// unchecked. The global scale factor is read once, here.
SettingsWindow::SettingsWindow (juce::String windowTitle, std::unique_ptr<juce::Component> contentToShow,
                                float scaleFactor)
    : title (std::move (windowTitle)),
      scale (juce::Desktop::getInstance().getGlobalScaleFactor() * scaleFactor),
      content (contentToShow != nullptr ? std::move (contentToShow) : std::make_unique<juce::Component>())
{
    setName ("Settings Window");

    addAndMakeVisible (*content);
    content->setTransform (juce::AffineTransform::scale (scale));
    content->addComponentListener (this);

    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    // The button is a member and dies with the window, so nothing may follow the delete.
    closeButton.onClick = [this] { delete this; };
    setButtonIcon (desktopButton, Icon::squareInSquareIcon);
    desktopButton.onClick = [this] { placeOnDesktop(); };

    // The window takes the focus itself, or the return key would press whichever button got it.
    for (auto* button : std::initializer_list<juce::Button*> { &closeButton, &desktopButton })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    setVisible (true);
    fitToContent();

    // Registered here without a processor; Screen adds the window again with the one it was given.
    FloatingWindows::add (*this, nullptr);
    startTimer (focusCheckMs);
}

SettingsWindow::~SettingsWindow()
{
    content->removeComponentListener (this);
    content.reset();
}

void SettingsWindow::placeOnDesktop()
{
    if (isOnDesktop() || ! hasDisplay())
        return;

    // Leaving the parent triggers Screen::childrenChanged(), which releases the window and deletes
    // the screen. From then on no Screen owns the window.
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    desktopButton.setVisible (false);
    toFront (true);
}

void SettingsWindow::closeAllSettingsWindows()
{
    FloatingWindows::closeAll();
}

void SettingsWindow::mouseDown (const juce::MouseEvent& e)
{
    isDraggingTitle = e.eventComponent == this && e.y <= lowestDraggableY;

    if (isDraggingTitle)
    {
        // The grab point is stored relative to the window, so it stays valid when the next call
        // changes the parent.
        dragger.startDraggingComponent (this, e);
        placeOnDesktop();
    }
}

void SettingsWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (isDraggingTitle && isOnDesktop())
        dragger.dragComponent (this, e, nullptr);
}

void SettingsWindow::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto titleBar = area.withHeight (titleHeight);
    const auto raised = findColour (Palette::panelLight);

    paintBevelledPanel (g, area, findColour (Palette::background));

    g.setGradientFill (juce::ColourGradient::vertical (raised.withAlpha (0.6f), raised.withAlpha (0.33f), titleBar));
    g.fillRoundedRectangle (titleBar, 4.0f);

    g.setColour (findColour (Palette::text));
    g.setFont (compat::makeFont (15.0f));
    g.drawText (title, titleBar, juce::Justification::centred);

    g.setColour (raised);
    g.drawRect (area);
}

void SettingsWindow::resized()
{
    closeButton.setBounds (getWidth() - buttonSize - buttonGap, buttonGap, buttonSize, buttonSize);
    desktopButton.setBounds (closeButton.getBounds().translated (-buttonSize - buttonGap, 0));
    fitToContent();
}

void SettingsWindow::childBoundsChanged (juce::Component* child)
{
    if (child == content.get())
        fitToContent();
}

void SettingsWindow::fitToContent()
{
    const auto scaled = [this] (int length) { return static_cast<int> (static_cast<float> (length) * scale); };
    const auto unscaled = [this] (int length) { return static_cast<int> (static_cast<float> (length) / scale); };

    // The content's transform scales its position too, so the offset is divided by the scale
    // first. At a scale of 1.25 a content of 300 by 450 gives a window of 383 by 594: 375 + 8 and
    // 562 + 32.
    content->setTopLeftPosition (unscaled (margin), unscaled (titleHeight + margin));

    const auto width = scaled (content->getWidth()) + 2 * margin;
    const auto height = scaled (content->getHeight()) + titleHeight + 2 * margin;

    // Both setters below call resized() and so come back here; equal sizes end the recursion.
    if (width == getWidth() && height == getHeight())
        return;

    if (getParentComponent() != nullptr || hasDisplay())
        centreWithSize (width, height);
    else
        setSize (width, height);
}

void SettingsWindow::componentVisibilityChanged (juce::Component&)
{
    if (! content->isVisible())
        delete this;
}

void SettingsWindow::timerCallback()
{
    // An overlay must not go on covering the screen once the user has turned to another application.
    if (getCurrentlyFocusedComponent() != nullptr && juce::Process::isForegroundProcess())
        return;

    stopTimer();
    placeOnDesktop();
}
} // namespace spinroll
