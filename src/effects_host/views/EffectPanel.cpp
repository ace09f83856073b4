/*
 * Binds knobs, pad, buttons and selector to one plug-in slot and arranges them to suit the panel's
 * shape. setPluginReferencer() moves the listener and the parameters to a slot, and later change
 * messages from it lead to refreshUI(), which updates names and enabled states and then lays out.
 * resized() asks chooseLayout() for an arrangement, and the matching method sets visibility
 * through showControlsOf() as well as bounds. A dropped plug-in goes to the slot's loadPlugin().
 */
#include "effects_host/views/EffectPanel.h"

#include "core/InternalPlugin.h"
#include "modulation/views/GraphPainting.h"
#include "ui/frame/FramePanels.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
const juce::Identifier dragActiveKey { "dragActive" };

constexpr int highestMini = 99;
constexpr int selectorHeight = 15;
constexpr int gap = 4;

// Between these ratios of width to height there is room for the pad.
constexpr float narrowestPad = 0.5f;
constexpr float widestPad = 1.5f;
} // namespace

EffectPanel::EffectPanel (PluginReferencer::Ptr slotToShow)
{
    setName ("Effects");
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    addMouseListener (this, true);

    // Children start hidden; showControlsOf() decides which of them appear.
    for (auto& knob : knobs)
        addChildComponent (knob);

    addChildComponent (pad);
    setUpButtons();
    // Must be a real slot and must come before setSize(): this call creates the selector that the
    // layouts place, and it ignores null.
    setPluginReferencer (slotToShow.get());
    setSize (50, 200);
}

EffectPanel::~EffectPanel()
{
    // The slot is shared and may outlive the panel, so it must not keep a pointer to it.
    slot->removeChangeListener (this);
}

void EffectPanel::setUpButtons()
{
    addChildComponent (enableButton);

    setButtonIcon (viewButton, Icon::squareInSquareIcon);
    viewButton.setButtonText ("viewPlugin");
    viewButton.setTooltip ("View plugin controls and UI");
    viewButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    viewButton.setAlwaysOnTop (true);
    viewButton.setWantsKeyboardFocus (false);
    // Reads slot at the time of the click, so the button follows a later change of slot.
    viewButton.onClick = [this] { slot->showPlugUI(); };

    setButtonIcon (browseButton, Icon::searchIcon);
    browseButton.setTooltip ("browse presets");
    browseButton.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    browseButton.onClick = [this]
    {
        if (auto* effect = slot->getInternalPlugin())
            showPresetBrowser (*effect, 1.0f);
    };

    for (auto* button : { &viewButton, &browseButton })
    {
        button->setColour (Palette::panelLight, juce::Colours::transparentBlack);
        addChildComponent (button);
    }
}

void EffectPanel::setPluginReferencer (PluginReferencer* slotToShow)
{
    if (slotToShow == nullptr)
        return;

    // previous keeps the old slot alive until its listener is removed. Passing the current slot
    // again skips the rebinding and just refreshes.
    if (const auto previous = std::exchange (slot, slotToShow); previous != slot)
    {
        if (previous != nullptr)
            previous->removeChangeListener (this);

        slot->addChangeListener (this);
        selector = std::make_unique<EffectSelector> (slotToShow);
        addAndMakeVisible (*selector);

        for (size_t i = 0; i < knobs.size(); ++i)
            knobs[i].setMidiParam (slot->getControlParameter (static_cast<int> (i)));

        // The pad moves the same two parameters as the first two knobs, so either shows the
        // other's changes.
        pad.linkXY (slot->getControlParameter (0), slot->getControlParameter (1));
        enableButton.setMidiParam (hasEffect() ? &slot->getEffect()->getEnabledParam() : nullptr);
    }

    refreshUI();
}

void EffectPanel::setViewMode (ViewMode newMode)
{
    viewMode = newMode;
    refreshUI();
}

void EffectPanel::refreshUI()
{
    for (auto& knob : knobs)
    {
        knob.setLinkArray (slot->getEffect());
        // A dash stands in where the slot has no effect or the knob no parameter.
        knob.setDisplayName (hasEffect() && knob.getMidiParam() != nullptr ? knob.getMidiParam()->getName() : "-");
        knob.refreshUI();
    }

    enableButton.setEnabled (slot->isLoaded());
    viewButton.setEnabled (slot->isLoaded());
    browseButton.setEnabled (slot->getInternalPlugin() != nullptr);

    resized();
    repaint();
}

bool EffectPanel::isInterestedInDragSource (const SourceDetails& details)
{
    // The drag's description is taken as a plug-in identifier; one that the list does not know is
    // refused.
    return sharedData->getKnownPlugins().getTypeForIdentifierString (details.description) != nullptr;
}

void EffectPanel::itemDropped (const SourceDetails& details)
{
    if (const auto dropped = sharedData->getKnownPlugins().getTypeForIdentifierString (details.description))
        slot->loadPlugin (*dropped, false);

    // JUCE sends no itemDragExit() after a drop, so the outline has to be cleared here.
    setDragActive (false);
}

void EffectPanel::setDragActive (bool isActive)
{
    getProperties().set (dragActiveKey, isActive);
    repaint();
}

void EffectPanel::paint (juce::Graphics& g)
{
    refreshColors();

    if (chooseLayout() == Layout::sliders && getHeight() > highestMini + 1)
        paintAsSmallContainer (g, this);

    if (getProperties()[dragActiveKey])
    {
        g.setColour (findColour (Palette::accent));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 6.0f, 2.0f);
    }
}

EffectPanel::Layout EffectPanel::chooseLayout() const
{
    // Checked before the view mode, so a panel up to 99 high is mini in each mode. It also means
    // that the ratio below is not taken from a height of zero.
    if (getHeight() <= highestMini)
        return Layout::mini;

    if (viewMode != ViewMode::automatic)
        return viewMode == ViewMode::xy ? Layout::xy : Layout::sliders;

    const auto ratio = getLocalBounds().toFloat().getAspectRatio();

    // Exactly on a limit the children keep their last arrangement. At a height of 200, a width of
    // 50 (0.25) gives knobs, 150 (0.75) the pad, 320 (1.6) knobs again, while 100 (0.5) and 300
    // (1.5) change nothing.
    if (ratio == narrowestPad || ratio == widestPad)
        return Layout::unchanged;

    return ratio > narrowestPad && ratio < widestPad ? Layout::xy : Layout::sliders;
}

void EffectPanel::resized()
{
    switch (chooseLayout())
    {
        case Layout::mini: return layOutMini();
        case Layout::sliders: return layOutSliders();
        case Layout::xy: return layOutPad();
        case Layout::unchanged: return;
    }
}

void EffectPanel::showControlsOf (Layout layout, int numKnobs)
{
    for (auto* button : std::initializer_list<juce::Component*> { &enableButton, &viewButton, &browseButton })
        button->setVisible (layout != Layout::mini);

    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setVisible (static_cast<int> (i) < numKnobs);

    pad.setVisible (layout == Layout::xy);
}

void EffectPanel::layOutMini()
{
    showControlsOf (Layout::mini, 1);
    selector->setBounds (getLocalBounds().reduced (2, 0).withHeight (selectorHeight));
    // A square as wide as the panel, directly below the selector.
    knobs[0].setBounds (0, selectorHeight, getWidth(), getWidth());
}

void EffectPanel::layOutSliders()
{
    selector->setBounds (getLocalBounds().reduced (2, gap).withHeight (selectorHeight));

    const auto width = static_cast<float> (getWidth());
    const auto buttonWidth = (width - 2 * gap) / 3.0f;
    float x = gap;

    for (auto* button : std::initializer_list<juce::Component*> { &enableButton, &browseButton, &viewButton })
    {
        // The height is a quarter of the selector's width, so wide panels get taller buttons and
        // less room for knobs.
        button->setBounds (truncated (x, 0.0f, buttonWidth, 0.0f)
                               .withY (selector->getBottom() + 2)
                               .withHeight (selector->getWidth() / 4));
        x += buttonWidth;
    }

    const auto top = static_cast<float> (enableButton.getBottom() + gap);
    const auto freeHeight = static_cast<float> (getHeight()) - top;
    // A knob needs three quarters of the panel's width, held between 20 and 45, plus the gap. At
    // 50 by 200 the buttons end at 32, top is 36 and 164 remain; the pitch is at least 41.5, so
    // 160 / 41.5 gives 3 knobs, spread at about 54.7 each.
    const auto smallestPitch = std::clamp (0.75f * width, 20.0f, 45.0f) + gap;
    const auto numKnobs =
        std::clamp (static_cast<int> ((freeHeight - gap) / smallestPitch), 0, static_cast<int> (knobs.size()));
    showControlsOf (Layout::sliders, numKnobs);

    // With no room for a knob the loop does not run, so the division by numKnobs is not reached.
    // At 300 by 100 the buttons end at 95 and leave 1 pixel.
    for (int i = 0; i < numKnobs; ++i)
    {
        const auto pitch = freeHeight / static_cast<float> (numKnobs);
        knobs[static_cast<size_t> (i)].setBounds (
            truncated (2 * gap, top + static_cast<float> (i) * pitch, width - 4 * gap, pitch - gap));
    }
}

void EffectPanel::layOutPad()
{
    constexpr int headerHeight = 17;
    constexpr int barThickness = 15;

    showControlsOf (Layout::xy, 2);

    auto area = getLocalBounds();
    // Each removeFrom call shrinks the header, so the order sets the places: enable button at the
    // left, view button at the far right, browse button beside it.
    auto header = area.removeFromTop (headerHeight);
    enableButton.setBounds (header.removeFromLeft (headerHeight));
    selector->setBounds (header.getX() + gap, 0, getWidth() / 2, headerHeight);
    viewButton.setBounds (header.removeFromRight (headerHeight));
    browseButton.setBounds (header.removeFromRight (headerHeight));

    // The border is top, left, bottom, right. At 200 by 200 the pad gets x 19, y 22, 177 by 159,
    // which leaves a gap of 4 to the knob below it at y 185 and to the one on its left, 15 wide.
    pad.setBounds (juce::BorderSize (gap + 1, barThickness + gap, barThickness + gap, gap).subtractedFrom (area));
    knobs[0].setBounds (pad.getX(), getHeight() - barThickness, pad.getWidth(), barThickness);
    knobs[1].setBounds (0, pad.getY(), barThickness, pad.getHeight());
}
} // namespace spinroll
