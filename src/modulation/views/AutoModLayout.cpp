/*
 * Shows a processor's modulators as tabs, with the selected one's editor and a column holding one
 * parameter and its depth. Control runs through two indices: tabs and the add button set modIndex,
 * the chooser and the last touched knob set paramIndex, and refreshUI carries both into the
 * controls before it lays out and repaints. A change in the processor's list leads to
 * rebuildEditors, which matches the tabs to the modulators first. The timer catches up on
 * refreshes that were put off because of a load or because the tabs lagged behind the list.
 */
#include "modulation/views/AutoModLayout.h"

#include "modulation/views/GraphPainting.h"
#include "modulation/views/ModViewHelpers.h"
#include "ui/frame/FramePanels.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int paramColumnWidth = 74;
constexpr int narrowestTab = 80;
constexpr int tabHeight = 21;
constexpr int buttonHeight = 20;
constexpr int pageButtonWidth = 15;
constexpr int addButtonWidth = 20;
constexpr int contentTop = 28;
constexpr int gap = 4;
constexpr float corner = 4.0f;
} // namespace

AutoModLayout::AutoModLayout (InternalPlugin* processorToShow, int indexOfParam)
    : processor (*processorToShow), paramIndex (indexOfParam), depthSlider (processor.getMod (0))
{
    pager.getAddButton().onClick = [this]
    {
        // The new one, and not the last: a MIDI modulator is kept at the end of the list.
        const auto added = processor.addMod (ModType::none);
        // Its tab does not exist yet, so refreshUI puts the work off. modIndex already holds the
        // new place when the tabs are rebuilt.
        showMod (processor.indexOfMod (added.get()));
    };

    setUpParamControls();
    processor.modsChangedBroadcaster.addChangeListener (this);
    // This lays out once without tabs. rebuildEditors then makes them, and refreshUI lays out
    // again.
    setSize (430, 210);
    rebuildEditors();
    startTimer (modViews::refreshIntervalMs);
}

AutoModLayout::~AutoModLayout()
{
    processor.modsChangedBroadcaster.removeChangeListener (this);
}

juce::String AutoModLayout::shortNameOf (MidiParam& param)
{
    return param.getName().substring (0, shownNameLength);
}

void AutoModLayout::setUpParamControls()
{
    paramBox.setTextWhenNothingSelected ("params");

    // A chooser cannot list an empty text, so a parameter without a name is listed by its identifier.
    for (int i = 0; i < processor.getNumParams(); ++i)
        if (const auto name = shortNameOf (processor.param (i)); name.isNotEmpty())
            paramBox.addItem (name, i + 1);
        else
            paramBox.addItem (processor.param (i).getId().toString().substring (0, shownNameLength), i + 1);

    paramBox.onChange = [this]
    {
        // Without this, the next timer tick would find another knob touched last and move the
        // layout back to it.
        sharedData->lastTouchedParam = processor.getControlParameter (paramBox.getSelectedId() - 1);
        showParam (paramBox.getSelectedId() - 1);
    };

    depthSlider.onValueChange = [this]
    {
        // With no parameter chosen the knob holds the placeholder, which then takes the depth in
        // place of one of the processor's parameters.
        if (auto* param = paramSlider.getMidiParam())
        {
            param->getParam()->setModScalar (modIndex, depthSlider.getDepth());
            param->sendChangeMessage();
        }
    };

    addAndMakeVisible (depthSlider);

    // Tabs and editors are added later and would otherwise come to lie in front of these two.
    for (auto* control : std::initializer_list<juce::Component*> { &paramSlider, &paramBox })
    {
        control->setAlwaysOnTop (true);
        addAndMakeVisible (control);
    }

    // Or else the timer would move the layout on to whichever knob was touched before it opened.
    sharedData->lastTouchedParam = processor.getControlParameter (paramIndex);
}

// A negative index selects the first tab. One past the end is kept as it is, for refreshUI to
// wrap.
void AutoModLayout::showMod (int index)
{
    modIndex = std::max (0, index);
    refreshUI();
}

// The index may name no parameter, such as the -1 that an unselected chooser gives. When the
// processor returns null for it, refreshParamControls falls back on the placeholder.
void AutoModLayout::showParam (int index)
{
    paramIndex = index;
    refreshUI();
}

void AutoModLayout::rebuildEditors()
{
    modViews::matchViewsToMods (processor, selectors,
                                [this] (const AutoMod::Ptr& mod)
                                {
                                    auto* selector = new ModSelector (mod);
                                    // The index is looked up at the click, not captured, because a
                                    // tab's place shifts when modulators before it come or go.
                                    selector->onClick = [this, selector] { showMod (selectors.indexOf (selector)); };
                                    selector->onPressWhileSelected = [this, selector] (int x)
                                    { pressSelectedTab (*selector, x); };
                                    // Both start hidden. refreshEditors shows the selected editor,
                                    // and resized the tabs that are on the page.
                                    addChildComponent (selector);
                                    addChildComponent (selector->getModEditor());
                                    return selector;
                                });

    refreshUI();
}

void AutoModLayout::refreshUI()
{
    // While the tabs are behind the list, the list's change message is still to come.
    needsRefresh = processor.isLoadingOrSaving() || ! modViews::showsModsOf (processor, selectors);

    // The timer sees the flag and rebuilds, so a refresh asked for during a load comes late but is
    // not lost.
    if (needsRefresh)
        return;

    if (! selectors.isEmpty())
    {
        // Wrapping waits until the tabs match the list, or the index of a newly added modulator
        // would be wrapped by the old count. With 4 tabs, 5 becomes 1.
        modIndex %= selectors.size();

        const auto seed = juce::LookAndFeel::getDefaultLookAndFeel().findColour (Palette::seed);
        // The hue goes in as a distance from the seed's: a seed at 0.6 and a modulator at 0.1 give
        // -0.5.
        setBaseColorShift (selectors[modIndex]->getMod()->getColour().getHue() - seed.getHue(), 1.01f);
        refreshColors();
    }

    refreshParamControls();
    refreshEditors();
    // The number of tabs can change while the size stays the same, so the layout has to be asked
    // for here.
    resized();
    repaint();
}

void AutoModLayout::refreshParamControls()
{
    auto* chosen = processor.getControlParameter (paramIndex);
    auto& param = chosen != nullptr ? *chosen : placeholderParam;

    if (paramSlider.getMidiParam() != &param)
        paramSlider.setMidiParam (&param);

    paramSlider.setDisplayName (chosen != nullptr ? shortNameOf (param) : param.getName());
    // A notification would run onChange, which calls showParam and so comes back into refreshUI.
    paramBox.setSelectedId (chosen != nullptr ? paramIndex + 1 : 0, juce::dontSendNotification);
    // A depth belongs to a pair of parameter and modulator, so it is read again when either index
    // changes.
    depthSlider.setDepth (param.getParam()->getModScalar (modIndex));
    depthSlider.setEnabled (! selectors.isEmpty());
}

void AutoModLayout::refreshEditors()
{
    for (int i = 0; i < selectors.size(); ++i)
    {
        auto& selector = *selectors[i];
        auto& editor = selector.getModEditor();
        const auto& mod = *selector.getMod();

        editor.setVisible (i == modIndex);
        // An empty modulator's editor stays enabled while inactive, since its buttons are there to
        // give it a kind.
        editor.setEnabled (mod.isActive() || mod.getType() == ModType::none);
        editor.copyAllExplicitColoursTo (selector);
        selector.setToggleState (i == modIndex, juce::dontSendNotification);

        if (i == modIndex)
            editor.copyAllExplicitColoursTo (depthSlider);
    }
}

// The tab's two end squares, as wide as it is high, act as buttons. On a tab of 82 by 21, an x up
// to 21 switches the modulator, and from 61 on clears or removes it if it is inactive.
void AutoModLayout::pressSelectedTab (ModSelector& selector, int x)
{
    // The tab's own pointer keeps the modulator alive, so this reference holds even if
    // clearOrRemove takes it off the list.
    auto& mod = *selector.getMod();

    if (x <= selector.getHeight())
        mod.setEnabled (! mod.isActive());

    if (! mod.isActive() && x >= selector.getWidth() - selector.getHeight())
        modViews::clearOrRemove (processor, mod);

    refreshUI();
}

void AutoModLayout::timerCallback()
{
    // A touched knob that is not among this processor's parameters has a negative index and leaves
    // the layout where it is.
    if (const auto touched = processor.indexOfParam (sharedData->lastTouchedParam);
        touched >= 0 && touched != paramIndex)
        showParam (touched);

    if (needsRefresh || ! modViews::showsModsOf (processor, selectors))
        rebuildEditors();
}

// At 430 by 210 this is 348 by 174, with its top left corner at 4, 28.
juce::Rectangle<int> AutoModLayout::getEditorArea() const
{
    return getLocalBounds()
        .withTrimmedRight (paramColumnWidth)
        .withTrimmedTop (contentTop)
        .withTrimmedBottom (2 * gap)
        .reduced (gap, 0);
}

void AutoModLayout::resized()
{
    const auto numSlots = (getWidth() - paramColumnWidth + gap) / narrowestTab;

    // Too narrow for one tab: going on would divide by zero slots further down.
    if (numSlots <= 0)
        return;

    // This has to come first, because the positions below depend on the first visible tab and on
    // which page buttons are showing.
    pager.update (selectors.size(), numSlots);

    auto tabs = juce::Rectangle (getWidth() - paramColumnWidth, buttonHeight);
    const auto hasMore = pager.getForwardButton().isVisible();
    pager.getBackButton().setBounds (tabs.removeFromLeft (pager.getFirstVisible() > 0 ? pageButtonWidth : 0));
    pager.getForwardButton().setBounds (tabs.getRight() - gap - pageButtonWidth, 0, pageButtonWidth, buttonHeight);
    tabs.removeFromRight (hasMore ? pageButtonWidth : addButtonWidth + 2);

    // At a width of 430, on a single page, the strip is 356 less 22 for the add button, and 4
    // slots share the 334 at 83.5 each.
    const auto slotWidth = static_cast<float> (tabs.getWidth()) / static_cast<float> (numSlots);

    // Tabs off the page get bounds as well, since the add button is placed against the right edge
    // of the last one.
    for (int i = 0; i < selectors.size(); ++i)
    {
        const auto x = static_cast<float> (tabs.getX()) + static_cast<float> (i - pager.getFirstVisible()) * slotWidth;
        selectors[i]->setBounds (truncated (x, 0.0f, slotWidth - 1.0f, tabHeight));
        selectors[i]->setVisible (pager.isInView (i));
        selectors[i]->getModEditor().setBounds (getEditorArea());
    }

    pager.getAddButton().setBounds ((selectors.isEmpty() ? 0 : selectors.getLast()->getRight()) + 2, 0, addButtonWidth,
                                    buttonHeight);

    auto column = getLocalBounds().removeFromRight (paramColumnWidth).reduced (gap);
    paramBox.setBounds (column.removeFromTop (buttonHeight));
    column.removeFromTop (gap);
    depthSlider.setBounds (column.removeFromLeft (20));
    paramSlider.setBounds (column.removeFromRight (20));
}

void AutoModLayout::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::background));

    // modIndex can run ahead of the tabs while a refresh is pending. Without tabs the index is -1,
    // for which the array returns null.
    const auto* shown = selectors[std::min (modIndex, selectors.size() - 1)];

    if (shown == nullptr)
        return;

    const auto colour = shown->getModEditor().findColour (Palette::panel);
    // The gradient runs from the foot of the tabs to half the height. At a height of 210 that is
    // 21 to 105, with the upper colour a quarter of the way down, at 42.
    const auto shade = [this, &g] (juce::Colour top, juce::Colour upper, juce::Colour middle)
    {
        auto gradient = juce::ColourGradient::vertical (top, tabHeight, middle, static_cast<float> (getHeight() / 2));
        gradient.addColour (0.25, upper);
        g.setGradientFill (gradient);
    };

    shade (colour, colour.withMultipliedBrightness (0.33f), colour.withMultipliedBrightness (0.2f).withAlpha (0.5f));
    // Growing the area by 8 takes the fill to the left and bottom edges and up to the tabs. It
    // also reaches 4 pixels into the column, which is painted afterwards.
    g.fillRect (getEditorArea().expanded (2 * gap));

    const auto column = getLocalBounds().removeFromRight (paramColumnWidth).toFloat();
    shade (colour.withMultipliedLightness (1.5f), colour.withMultipliedBrightness (0.66f),
           colour.withMultipliedBrightness (0.33f));
    g.drawRoundedRectangle (column, corner, 1.5f);
    shade (colour.withAlpha (0.45f), colour.withAlpha (0.35f), colour.withAlpha (0.15f));
    g.fillRoundedRectangle (column, corner);
}

// The editor is made through the member mod, so mod must stay declared before editor. That order
// also destroys the editor first.
AutoModLayout::ModSelector::ModSelector (AutoMod::Ptr modulatorToShow)
    : TextButton ("test"), mod (std::move (modulatorToShow)), editor (mod->getEditor())
{
    setColour (buttonColourId, mod->getColour());
    setTitle (modViews::getKindLabel (mod->getType()));
}

void AutoModLayout::ModSelector::mouseDown (const juce::MouseEvent& event)
{
    TextButton::mouseDown (event);

    // The click that selects a tab comes after this, on release, so the first press on a tab
    // selects it without switching or removing anything.
    if (getToggleState())
        onPressWhileSelected (event.x);
}

void AutoModLayout::ModSelector::paintBackground (juce::Graphics& g)
{
    auto bounds = getLocalBounds().toFloat();
    const auto panel = findColour (Palette::panel);
    const auto dark = panel.withMultipliedBrightness (0.5f);

    if (! getToggleState())
    {
        g.setColour (dark);
        g.fillRoundedRectangle (bounds, corner);
        // Filling the lowest 4 pixels squares off the bottom corners.
        g.fillRect (bounds.removeFromBottom (corner));
        return;
    }

    g.setGradientFill (juce::ColourGradient::vertical (dark, panel, bounds));
    g.fillRoundedRectangle (bounds, corner);

    // The outline fades out at 60% of the height and returns towards the panel colour, on which
    // the fill below it ends as well.
    auto outline = juce::ColourGradient::vertical (findColour (Palette::panelLight), panel, bounds);
    outline.addColour (0.6, juce::Colours::transparentBlack);
    g.setGradientFill (outline);
    g.drawRoundedRectangle (bounds, corner, 1.2f);
}

void AutoModLayout::ModSelector::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();

    if (height < 15 || width < 20)
        return;

    paintBackground (g);

    const auto isActive = mod->isActive();
    const auto iconColour = (isActive ? mod->getColour() : juce::Colours::white).withAlpha (0.66f);
    modViews::makeOutlinedIcon (getIconPath (Icon::powerIcon), { iconColour, 2.0f })
        ->drawWithin (g, juce::Rectangle (height / 4, height / 4, height / 2, height / 2).toFloat(),
                      juce::RectanglePlacement::stretchToFit, 0.5f);

    g.setColour (findColour (Palette::text).withAlpha (! isActive ? 0.5f : getToggleState() ? 0.66f : 0.33f));
    g.setFont (12.0f);
    g.drawText (modViews::getKindLabel (mod->getType()), height, 0, width - 20, height,
                juce::Justification::centredLeft);

    if (isActive)
    {
        // The span below does not own its samples, so they are kept in a local until the trace is
        // painted.
        const auto values = mod->getLatestData();
        const auto newerHalf = std::span<const float> (values).subspan (static_cast<size_t> (values.size() / 2));
        modViews::paintTrace (g, newerHalf, { 2 * width / 3, 2, width / 3 - 4, height - 4 }, mod->getColour());
    }
    else if (getToggleState())
    {
        g.setColour (mod->getType() != ModType::none ? juce::Colours::lightgrey : juce::Colours::darkgrey);
        g.setFont (static_cast<float> (height - 6));
        // The X fills the square that pressSelectedTab tests, and shows under the same conditions:
        // selected and inactive.
        g.drawText ("X", width - height, 0, height, height, juce::Justification::centred);
    }
}

std::unique_ptr<juce::Component> createModLayout (InternalPlugin& processor, int paramIndex, int modSlot)
{
    auto layout = std::make_unique<AutoModLayout> (&processor, paramIndex);
    // The constructor starts at the first modulator, so the wanted slot is selected afterwards.
    layout->showMod (modSlot);
    return layout;
}
} // namespace spinroll
