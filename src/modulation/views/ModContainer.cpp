/*
 * Runs one tile of the rack, which holds the modulator's editor while open and is repainted often
 * for its trace while closed. Whether it is open is worked out on demand from the pin and the
 * focus, and resized() applies that to the editor and the repaint rate, so a change of either has
 * to be followed by a layout. Changes in the modulator arrive through changeListenerCallback().
 */
#include "modulation/views/ModContainer.h"

#include "modulation/views/ModViewHelpers.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int buttonSize = 17;
constexpr int buttonMargin = 3;
constexpr int editorTop = 22;
constexpr int narrowestExpanded = 240;

// An open tile has nothing of its own that moves, and each of its repaints would draw the whole editor.
constexpr float traceFramesPerSecond = 40.0f;
constexpr float editorFramesPerSecond = 1.0f;
} // namespace

ModRow::ModContainer::ModContainer (ModRow& owner, AutoMod::Ptr modulatorToShow)
    : row (owner), linker (owner.getProcessor(), *this, linkButton)
{
    // The colour is taken first, because the modulator, which must not be null, is moved away into
    // setMod() below. setUpButtons() in turn needs it in place.
    const auto colour = modulatorToShow->getColour();
    styleSheet.buildColors (colour);
    setLookAndFeel (&styleSheet);
    setColour (Palette::seed, colour);

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);

    setMod (std::move (modulatorToShow));
    setUpButtons();

    linker.onStateChange = [this] { updateButtonVisibility(); };
    linker.onPressInside = [this]
    {
        if (! linker.isFocused())
            sharedData->setFocusedMod (mod.get());

        updateButtonVisibility();
    };
}

ModRow::ModContainer::~ModContainer()
{
    mod->removeChangeListener (this);
    // The editor goes while the style sheet is still set; the tile then lets go of the sheet, a
    // member that is about to be destroyed.
    editor.reset();
    setLookAndFeel (nullptr);
}

void ModRow::ModContainer::setUpButtons()
{
    const auto dim = mod->getColour().withBrightness (0.66f).withSaturation (0.25f);
    const auto bright = dim.interpolatedWith (mod->getColour(), 0.55f);

    modViews::setOutlinedIcons (powerButton, Icon::powerIcon, { dim, 1.2f }, { bright, 1.2f });
    powerButton.setTooltip ("Enable/Disable Modulator");
    powerButton.setClickingTogglesState (true);
    powerButton.onClick = [this] { mod->setEnabled (powerButton.getToggleState()); };

    setButtonIcon (clearButton, Icon::crossIcon);
    clearButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    clearButton.setTooltip ("Clear/Remove Modulator");
    clearButton.onClick = [this] { clearOrRemove(); };

    modViews::setOutlinedIcons (linkButton, Icon::linkIcon, { dim, 2.3f }, { bright, 2.5f });

    modViews::setOutlinedIcons (pinButton, Icon::pinIcon, { dim, 1.5f }, { bright, 1.7f });
    pinButton.setTooltip ("Pin Modulator open");
    pinButton.setClickingTogglesState (true);
    // Set without a notification, so pinChanged() does not call into the row while the tile is
    // being built.
    pinButton.setToggleState (true, juce::dontSendNotification);
    pinButton.onClick = [this] { pinChanged(); };

    for (auto* button : { &powerButton, &clearButton, &linkButton, &pinButton })
        addChildComponent (button);
}

void ModRow::ModContainer::setMod (AutoMod::Ptr modulatorToShow)
{
    if (mod != nullptr)
        mod->removeChangeListener (this);

    mod = std::move (modulatorToShow);
    mod->addChangeListener (this);
    linker.setMod (mod);

    editor = mod->getEditor();
    addAndMakeVisible (*editor);
    // Called by hand, as the new modulator has announced no change to this tile yet. The editor
    // must exist by now, since resized() dereferences it.
    changeListenerCallback (mod.get());
}

void ModRow::ModContainer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // No notification, or onClick would write the state straight back to the modulator.
    powerButton.setToggleState (mod->isActive(), juce::dontSendNotification);
    resized();
    updateButtonVisibility();
    repaint();
}

void ModRow::ModContainer::clearOrRemove()
{
    if (mod->isFixed())
        return;

    linker.dropFocus();
    modViews::clearOrRemove (row.getProcessor(), *mod);
}

void ModRow::ModContainer::pinChanged()
{
    // Focus alone keeps a tile open, so unpinning has to drop it as well.
    if (! pinButton.getToggleState())
        linker.dropFocus();

    row.refreshUI();
}

bool ModRow::ModContainer::hasValidEditor() const
{
    if (! isExpanded())
        return true;

    // An open tile is 250 wide, so 240 allows a little slack; while an animation runs, the tile
    // may be narrower.
    if (getWidth() < narrowestExpanded
        && ! juce::Desktop::getInstance().getAnimator().isAnimating (const_cast<ModContainer*> (this)))
        return false;

    return editor->isVisible() && ! editor->getBounds().isEmpty() && editor->getAlpha() >= 0.1f;
}

void ModRow::ModContainer::updateButtonVisibility()
{
    const auto isActive = mod->isActive();

    if (linker.isMouseOverView())
    {
        modViews::showAtOnce (powerButton, isExpanded());
        // Link and clear share one place in the corner. Link needs an active modulator and clear
        // an inactive one, so they do not appear together.
        modViews::showAtOnce (linkButton, isExpanded() && isActive);
        modViews::showAtOnce (pinButton, isExpanded() && isActive);
        modViews::showAtOnce (clearButton, isExpanded() && ! isActive && ! mod->isFixed());
        clearButton.setToggleState (mod->getType() != ModType::none, juce::dontSendNotification);
        return;
    }

    for (auto* button : { &powerButton, &clearButton, &pinButton })
        modViews::fadeAway (*button);

    linkButton.setToggleState (linker.isFocused(), juce::dontSendNotification);

    // Away from the mouse, the link button is spared only on a tile that is both focused and
    // active.
    if (! linkButton.getToggleState() || ! isActive)
        modViews::fadeAway (linkButton);
}

void ModRow::ModContainer::paint (juce::Graphics& g)
{
    modViews::paintTile (g, *this, *mod, linker.isFocused(), ! isExpanded());
}

void ModRow::ModContainer::resized()
{
    powerButton.setBounds (buttonMargin, buttonMargin, buttonSize, buttonSize);
    pinButton.setBounds (powerButton.getBounds().translated (buttonSize, 0));
    linkButton.setBounds (powerButton.getBounds().withRightX (getWidth() - buttonMargin));
    clearButton.setBounds (linkButton.getBounds());

    editor->setVisible (isExpanded());
    // At 250 by 200 the editor gets 242 by 176; the limits at 0 keep a very small tile from giving
    // it a negative size.
    editor->setBounds (4, editorTop, std::max (0, getWidth() - 8), std::max (0, getHeight() - editorTop - 2));
    setMaxRepaintRate (isExpanded() ? editorFramesPerSecond : traceFramesPerSecond);
}
} // namespace spinroll
