/*
 * Lays out the automation recorder beside pages of selectors, one for each modulator, and handles
 * the presses on them. rebuildEditors() matches the selectors to the processor's list, and ends in
 * refreshUI(), which applies selectedIndex and repeats the layout. The toolbar listens to the
 * mouse on all its children and hands a press to the selector's press(), which acts on the centre
 * and the upper corners. Each selector owns a ModLinker, whose state changes show or fade its
 * three small buttons.
 */
#include "modulation/views/ModToolbar.h"

#include "modulation/views/GraphPainting.h"
#include "modulation/views/ModViewHelpers.h"
#include "support/JuceCompat.h"
#include "ui/frame/AP_Layout.h"
#include "ui/style/Palette.h"
#include "ui/widgets/CustomMenuItem.h"

namespace spinroll
{
namespace
{
constexpr int narrowestRecorder = 80;
constexpr int narrowestSelector = 100;
constexpr int pageButtonWidth = 15;
constexpr int addButtonWidth = 20;
constexpr int gap = 2;

constexpr int cornerSize = 20;
constexpr int buttonSize = 15;

struct KindItem
{
    ModType kind;
    Icon icon;
    const char* shortName;
    const char* title;
};

// The menu shows the kinds in this order.
constexpr std::array kindItems {
    KindItem { ModType::lfo, Icon::sineIcon, "LFO", "LFO Mod" },
    KindItem { ModType::adsr, Icon::adsrIcon, "ADSR", "ADSR Mod" },
    KindItem { ModType::sequencer, Icon::stepsIcon, "Step Seq", "Step Mod" },
    KindItem { ModType::curve, Icon::envelopeIcon, "Curve", "Curve Mod" },
    KindItem { ModType::meta, Icon::powerIcon, "Meta", "Meta Mod" },
    KindItem { ModType::envelopeFollower, Icon::envelopeIcon, "Env Follower", "Envelope Mod" },
};
} // namespace

ModToolbar::ModToolbar (InternalPlugin* processorToShow) : processor (*processorToShow), recorder (processorToShow)
{
    addAndMakeVisible (recorder);
    pager.getAddButton().onClick = [this]
    {
        // The new one, and not the last: a MIDI modulator is kept at the end of the list.
        const auto added = processor.addMod (ModType::none);
        // The selector may not exist yet. The index is stored all the same, and takes effect when
        // rebuildEditors() calls refreshUI().
        select (processor.indexOfMod (added.get()));
    };

    processor.addChangeListener (this);
    processor.modsChangedBroadcaster.addChangeListener (this);
    addMouseListener (this, true);
    setSize (430, 210);
    rebuildEditors();
    startTimer (modViews::refreshIntervalMs);
}

ModToolbar::~ModToolbar()
{
    removeMouseListener (this);
    processor.modsChangedBroadcaster.removeChangeListener (this);
    processor.removeChangeListener (this);
}

// The index is not checked: one that matches no selector, such as -1, leaves them all unselected.
void ModToolbar::select (int index)
{
    selectedIndex = index;
    refreshUI();
}

void ModToolbar::refreshUI()
{
    for (int i = 0; i < selectors.size(); ++i)
    {
        selectors[i]->setToggleState (i == selectedIndex, juce::dontSendNotification);
        selectors[i]->updateButtonVisibility();
    }

    resized();
    repaint();
}

void ModToolbar::rebuildEditors()
{
    modViews::matchViewsToMods (processor, selectors,
                                [this] (const AutoMod::Ptr& mod)
                                {
                                    auto* selector = new ModSelector (processor, mod);
                                    // The click then runs select() before the toolbar's
                                    // mouseDown() hears the same press. On release it would come
                                    // too late for the refresh made there, which would still show
                                    // the old selection.
                                    selector->setTriggeredOnMouseDown (true);
                                    // The index is looked up at each click, because a selector's
                                    // position can change with the list.
                                    selector->onClick = [this, selector] { select (selectors.indexOf (selector)); };
                                    // Added hidden; resized() shows it once it has a place on the
                                    // current page.
                                    addChildComponent (selector);
                                    return selector;
                                });

    refreshUI();
}

void ModToolbar::timerCallback()
{
    if (sharedData->lastTouchedParam == nullptr)
        return;

    const auto isFaded = [] (const ModSelector* selector) { return selector->getAlpha() < 0.1f; };

    if (! modViews::showsModsOf (processor, selectors) || std::any_of (selectors.begin(), selectors.end(), isFaded))
        rebuildEditors();
}

void ModToolbar::mouseDown (const juce::MouseEvent& event)
{
    // The toolbar hears the presses on its selectors' own buttons too, so their corners act wherever they are hit.
    for (auto* component = event.eventComponent; component != nullptr && component != this;
         component = component->getParentComponent())
    {
        if (auto* selector = dynamic_cast<ModSelector*> (component);
            selector != nullptr && selectors.contains (selector))
        {
            // The event's position is relative to the component that was hit. In a selector 100
            // wide, the config button sits at (81, 4), so a press at (3, 3) in it becomes (84, 7),
            // which is in the right corner.
            selector->press (event.getEventRelativeTo (selector).getPosition());
            refreshUI();
            return;
        }
    }
}

void ModToolbar::paint (juce::Graphics& g)
{
    modViews::paintRackBackground (g, *this);

    g.setColour (findColour (Palette::text).withAlpha (0.66f));
    g.setFont (compat::makeFont (11.0f, juce::Font::italic));
    // The recorder fills the lower half, so its bounds moved to the top centre the title in the
    // upper half.
    g.drawText ("Recorder", recorder.getBounds().withY (0), juce::Justification::centred);
}

void ModToolbar::resized()
{
    const auto sideWidth = std::max (getHeight(), narrowestRecorder);
    recorder.setBounds (0, getHeight() / 2, sideWidth, getHeight() / 2);

    // The same width is taken off both sides, which keeps the selectors centred. At 800 by 100 the
    // recorder is 100 wide, and 800 - 2 * 104 = 592 pixels make 5 slots.
    auto area = getLocalBounds().reduced (sideWidth + 2 * gap, 0);
    const auto numSlots = area.getWidth() / narrowestSelector;

    // Without room for a single slot the division below would be by zero, so the selectors stay as
    // they are.
    if (numSlots == 0)
        return;

    // Must come first, since the lines below read the visibility of the pager's buttons and its
    // first visible index.
    pager.update (selectors.size(), numSlots);
    pager.getBackButton().setBounds (area.withWidth (pageButtonWidth));
    pager.getForwardButton().setBounds (area.withWidth (pageButtonWidth).withRightX (area.getRight() - gap));
    area.removeFromLeft (pager.getBackButton().isVisible() ? pageButtonWidth + gap : 0);
    area.removeFromRight (pager.getForwardButton().isVisible() ? pageButtonWidth : addButtonWidth + gap);

    const auto slots = area.toFloat();
    // The slots stretch to fill the area. In the example above, with no page button visible, 592 -
    // 22 = 570 pixels give 114 to each.
    const auto slotWidth = slots.getWidth() / static_cast<float> (numSlots);

    for (int i = 0; i < selectors.size(); ++i)
    {
        // Selectors before the current page get a place left of the slots and are hidden below.
        // With the first visible index at 2, selector 3 takes the second slot.
        const auto x = slots.getX() + static_cast<float> (i - pager.getFirstVisible()) * slotWidth;
        selectors[i]->setBounds (truncated (x, 0.0f, slotWidth - 1.0f, slots.getHeight()));
        selectors[i]->setVisible (pager.isInView (i));
    }

    // Follows the last selector. When that one fills the last slot, the button uses the space kept
    // free at the right.
    pager.getAddButton().setBounds ((selectors.isEmpty() ? area.getX() : selectors.getLast()->getRight()) + gap, 0,
                                    addButtonWidth, getHeight());
}

// A selector stays with one modulator for life, so the colour and title are read only here.
ModToolbar::ModSelector::ModSelector (InternalPlugin& processorOfModulator, AutoMod::Ptr modulatorToShow)
    : TextButton ("test"), processor (processorOfModulator), mod (std::move (modulatorToShow))
{
    const auto colour = mod->getColour();
    setColour (buttonColourId, colour);
    setTitle (modViews::getKindLabel (mod->getType()));

    modViews::setOutlinedIcons (powerButton, Icon::powerIcon, { juce::Colours::grey, 1.3f },
                                { colour.interpolatedWith (juce::Colours::white, 0.55f), 1.2f });
    powerButton.setClickingTogglesState (true);
    powerButton.onClick = [this] { mod->setEnabled (powerButton.getToggleState()); };

    modViews::setOutlinedIcons (configButton, Icon::gearIcon, { juce::Colours::white, 2.0f },
                                { juce::Colours::white, 2.0f });
    configButton.onClick = [this] { openEditor(); };

    modViews::setOutlinedIcons (linkButton, Icon::linkIcon,
                                { colour.withBrightness (0.5f).withSaturation (0.15f), 1.2f },
                                { colour.withLightness (0.66f), 1.2f });

    for (auto* button : { &powerButton, &configButton, &linkButton })
        addChildComponent (button);

    // begin() reads the modulator's colour, so the linker must be bound before the link button can
    // be pressed.
    linker.setMod (mod);
    linker.onStateChange = [this] { updateButtonVisibility(); };
}

// Runs on every mouse enter or exit that the linker hears, anywhere on the desktop, as well as on
// each refresh of the toolbar.
void ModToolbar::ModSelector::updateButtonVisibility()
{
    // Follows the modulator without a notification, which would run onClick and write the state
    // back to it.
    powerButton.setToggleState (mod->isActive(), juce::dontSendNotification);

    if (linker.isMouseOverView())
    {
        modViews::showAtOnce (powerButton, true);
        modViews::showAtOnce (linkButton, true);
        // An empty modulator has no editor to open.
        modViews::showAtOnce (configButton, mod->getType() != ModType::none);
        return;
    }

    modViews::fadeAway (powerButton);
    modViews::fadeAway (configButton);
    // The link button stays lit and visible away from the mouse for as long as this modulator has
    // the focus.
    linkButton.setToggleState (linker.isFocused(), juce::dontSendNotification);

    if (! linkButton.getToggleState())
        modViews::fadeAway (linkButton);
}

juce::PopupMenu ModToolbar::ModSelector::createAddMenu()
{
    juce::PopupMenu menu;

    for (const auto& item : kindItems)
        CustomMenuItem::addTo (menu, static_cast<int> (item.kind), item.icon, item.shortName, item.title);

    return menu;
}

void ModToolbar::ModSelector::showAddMenu()
{
    createAddMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                   [self = SafePointer (this)] (int kind)
                                   {
                                       // The menu is asynchronous, so the selector may be gone by
                                       // now, and the modulator may have moved or left the list. A
                                       // result of 0 means that the menu was dismissed.
                                       if (self != nullptr && kind != 0)
                                           if (const auto index = self->processor.indexOfMod (self->getMod());
                                               index >= 0)
                                               self->processor.setMod (index, static_cast<ModType> (kind));
                                   });
}

void ModToolbar::ModSelector::openEditor()
{
    // Does nothing outside an AP_Layout or while the modulator is inactive.
    if (auto* frame = AP_Layout::findAround (*this); frame != nullptr && mod->isActive())
        frame->showAutomation (nullptr, processor.indexOfMod (mod.get()));
}

void ModToolbar::ModSelector::press (juce::Point<int> position)
{
    const auto fromCentre = position - getLocalBounds().getCentre();

    // Tests a square around the centre. In a selector of 100 by 60 the centre is (50, 30): a press
    // at (68, 15) is 18 and 15 away and opens the menu, while one at (75, 30) does not.
    if (mod->getType() == ModType::none && std::max (std::abs (fromCentre.x), std::abs (fromCentre.y)) <= cornerSize)
        showAddMenu();

    setToggleState (true, juce::dontSendNotification);

    if (position.y < cornerSize && position.x < cornerSize)
    {
        mod->setEnabled (! mod->isActive());
    }
    else if (position.y < cornerSize && position.x >= getWidth() - cornerSize)
    {
        // The right corner changes its meaning with the state: it opens the editor of an active
        // modulator, but clears an inactive one, or removes it if it is already empty.
        if (mod->isActive())
            openEditor();
        else
            modViews::clearOrRemove (processor, *mod);
    }
}

void ModToolbar::ModSelector::paint (juce::Graphics& g)
{
    modViews::paintTile (g, *this, *mod, getToggleState(), true);

    // The icon is 20 pixels across, but press() accepts 20 to each side of the centre, so the
    // target is larger than the drawing.
    if (mod->getType() == ModType::none && getWidth() >= 2 * cornerSize)
        modViews::makeOutlinedIcon (getIconPath (Icon::newFolderIcon), { juce::Colours::grey, 2.0f })
            ->drawWithin (g, getLocalBounds().withSizeKeepingCentre (cornerSize, cornerSize).toFloat(),
                          juce::RectanglePlacement::centred, 0.8f);
}

void ModToolbar::ModSelector::resized()
{
    // The inset of 4 and the size of 15 end at 19, so the upper two buttons lie wholly inside the
    // corners of 20 that press() tests.
    const auto area = getLocalBounds().reduced (4);
    const auto topLeft = area.withSize (buttonSize, buttonSize);
    powerButton.setBounds (topLeft);
    configButton.setBounds (topLeft.withRightX (area.getRight()));
    linkButton.setBounds (topLeft.withBottomY (area.getBottom()));
}
} // namespace spinroll
