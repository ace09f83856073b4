/*
 * Switches a cell between two states: columns of buttons, one for each custom control of the
 * chain, or a single control with a close button. A click on a button asks the host for the
 * control at that position, setControlToView() takes it over, and clearUI() drops it again.
 * Whether shownControl is null is the whole state, so both methods change it first and then call
 * resized(), which lays out whichever state applies.
 */
#include "effects_host/views/ControlsContainer.h"

#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr auto emptyName = "Control";
constexpr int naturalWidth = 120;
constexpr int margin = 20;
constexpr int buttonWidth = 70;
constexpr int lowestButton = 20;
constexpr int highestButton = 25;
} // namespace

ControlsContainer::ControlsContainer (EffectsHost* host) : DynamicControl ("Controls", host)
{
    setName (emptyName);
    setBaseColorShift (0.03f, 1.06f);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // The base constructor that takes a host registers no key listener, so the cell has to add
    // itself here to receive Delete and Backspace.
    addKeyListener (this);

    setButtonIcon (closeButton, Icon::crossIcon);
    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                   | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    closeButton.setWantsKeyboardFocus (false);
    closeButton.onClick = [this] { clearUI(); };
    addAndMakeVisible (closeButton);

    if (host != nullptr)
        addControlButtons (host->getListOfControls());

    getReferencer().addChangeListener (this);
    // Comes after the buttons are added, because the layout it sets off replaces the width of 120
    // with the one their columns need.
    setSize (naturalWidth, 150);
}

ControlsContainer::ControlsContainer (std::unique_ptr<juce::Component> control)
    : ControlsContainer (static_cast<EffectsHost*> (nullptr))
{
    setControlToView (std::move (control));
    // Overrides the width that setControlToView() has just derived from the control.
    setSize (naturalWidth, getHeight());
}

ControlsContainer::~ControlsContainer()
{
    getReferencer().removeChangeListener (this);
}

void ControlsContainer::addControlButtons (const juce::StringArray& names)
{
    for (int i = 0; i < names.size(); ++i)
    {
        const auto colour =
            findColour (Palette::panelLight).withSaturation (0.2f).withRotatedHue (0.02f * static_cast<float> (i));

        auto* button = controlButtons.add (new juce::TextButton (names[i]));
        button->setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        button->setWantsKeyboardFocus (false);
        button->setColour (juce::TextButton::buttonOnColourId, colour);
        button->setColour (juce::TextButton::buttonColourId, colour.withMultipliedBrightness (0.8f));
        button->onClick = [this, i] { setControlToView (i); };
        addAndMakeVisible (button);
    }
}

void ControlsContainer::setControlToView (std::unique_ptr<juce::Component> control)
{
    if (control == nullptr)
        return;

    setName (control->getName());
    setComponentID (control->getName());

    // The assignment deletes the control shown before, and a deleted component leaves its parent
    // by itself.
    shownControl = std::move (control);
    shownControl->setFocusContainerType (FocusContainerType::focusContainer);
    shownControl->setWantsKeyboardFocus (true);
    copyAllExplicitColoursTo (*shownControl);
    addAndMakeVisible (*shownControl);

    // A control 300 wide makes the cell 325 wide; resized() then gives the control 295.
    setSize (shownControl->getWidth() + 25, getHeight());
    // setSize() lays nothing out when the size stays the same, so the new control might otherwise
    // get no bounds.
    resized();
}

void ControlsContainer::setControlToView (const juce::String& name)
{
    auto* host = getEffectsHost();

    if (host == nullptr)
        return;

    if (const auto index = host->getListOfControls().indexOf (name, true); index >= 0)
        setControlToView (index);
    else
        clearUI();
}

void ControlsContainer::setControlToView (int index)
{
    if (auto* host = getEffectsHost())
        setControlToView (host->createCustomControl (index));
}

void ControlsContainer::clearUI()
{
    shownControl.reset();
    setName (emptyName);
    resized();
}

juce::String ControlsContainer::getTooltip()
{
    auto* client = dynamic_cast<juce::TooltipClient*> (shownControl.get());
    return client != nullptr ? client->getTooltip() : DynamicControl::getTooltip();
}

bool ControlsContainer::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // JUCE offers an unused key to each parent in turn, so a Delete that a focused child ignores
    // arrives here as well.
    if (origin != this || ! isDeleteKey (key))
        return false;

    // The first press clears the control, a second one removes the empty cell. In a row the empty
    // cell stays, but the key still counts as used.
    if (shownControl != nullptr)
        clearUI();
    else if (! isInRow())
        leaveParent();

    return true;
}

void ControlsContainer::resized()
{
    DynamicControl::resized();

    for (auto* button : controlButtons)
        button->setVisible (shownControl == nullptr && getWidth() > 50);

    if (shownControl == nullptr)
    {
        closeButton.setSize (0, 0);
        layOutControlButtons();
        return;
    }

    closeButton.setBounds (getWidth() - 17, 2, 15, 15);
    shownControl->setBounds (margin, margin, std::max (0, getWidth() - 30), std::max (0, getHeight() - 25));
}

void ControlsContainer::layOutControlButtons()
{
    if (controlButtons.isEmpty())
        return;

    const auto room = std::max (getHeight() - margin - 4, lowestButton);
    // With 8 buttons in a height of 150, room is 126 and 150 / 8 = 18 is raised to 20, so 126 / 20
    // gives 6 per column, each 21 high. Buttons 6 and 7 start a second column at x = 90.
    const auto perColumn =
        std::max (1, room / std::clamp (getHeight() / controlButtons.size(), lowestButton, highestButton));

    for (int i = 0; i < controlButtons.size(); ++i)
        controlButtons[i]->setBounds (margin + buttonWidth * (i / perColumn), margin + i % perColumn * room / perColumn,
                                      buttonWidth, room / perColumn);

    // A container that is folded, or folding, keeps its width.
    if (getWidth() > collapsedWidth + 5 && ! isAnimating())
        setSize (controlButtons.getLast()->getRight() + margin, getHeight());
}
} // namespace spinroll
