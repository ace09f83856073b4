/*
 * Shows one slot of a chain as a cell and keeps it in step with what the slot holds. A change of
 * the slot arrives at refreshUI, which renames the cell, swaps the embedded editor if the internal
 * effect is another one, and ends in resized, where the layOut methods decide what is visible and
 * where. An external plug-in gets knobs instead of an embedded editor. Rows tied to an internal
 * effect are also kept in a file-wide list, through which clearEffectRowsFor reaches them before
 * that effect is deleted.
 */
#include "effects_host/views/EffectRowUI.h"

#include "core/InternalPlugin.h"
#include "effects_host/views/EffectMenu.h"
#include "ui/frame/FramePanels.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll
{
namespace
{
constexpr int naturalWidth = 250;
// Caps the width at embedding only: an editor 600 wide asks for 620 and the row starts at 450.
constexpr int widestForEditor = 450;
constexpr int automationWidth = 250;
constexpr int narrowestForButtons = 51;
constexpr int narrowestForPresets = 141;
constexpr int editorMargin = 20;
constexpr int smallButton = 15;

// Rows whose editedPlugin is set, even if that effect gave no editor. The pointers are not owned;
// dropEditor takes a row out.
juce::Array<EffectRowUI*> rowsWithEditor;
} // namespace

EffectRowUI::EffectRowUI (PluginReferencer* slotToShow)
    : PluginRow ("Effect", slotToShow), meter (slotToShow->getEffect(), "name"), presetsBox (slotToShow)
{
    setVisible (true);
    setRememberedWidth (naturalWidth);
    setUpButtons();

    meter.setWantsKeyboardFocus (false);
    meter.setSliderVisible (false);
    addAndMakeVisible (meter);
    addChildComponent (presetsBox);
    addAndMakeVisible (mixKnob);

    if (auto* effect = getSlot().getEffect())
    {
        mixKnob.setMidiParam (&effect->getMixParam());
        addEnableButton (&effect->getEnabledParam());
    }

    mixKnob.setDisplayName ("%");
    // Comes last because it can embed the editor of an effect already in the slot, whose size then
    // replaces the natural width.
    refreshUI();
}

EffectRowUI::~EffectRowUI()
{
    // Also takes this row out of the static list, which would otherwise keep a dangling pointer.
    dropEditor();
}

void EffectRowUI::setUpButtons()
{
    constexpr int sides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    constexpr int ends = juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

    const auto setUp =
        [this] (juce::DrawableButton& button, Icon icon, int edges, const char* tooltip, std::function<void()> action)
    {
        setButtonIcon (button, icon);
        button.setConnectedEdges (edges);
        button.setTooltip (tooltip);
        button.setWantsKeyboardFocus (false);
        button.onClick = std::move (action);
        addChildComponent (button);
    };

    // The effect is looked up at the click, not here, so the buttons follow later changes of the
    // slot. With no internal effect a click does nothing.
    const auto withInternalEffect = [this] (auto action)
    {
        return [this, action]
        {
            if (auto* effect = getSlot().getInternalPlugin())
                action (*effect);
        };
    };

    setUp (loadButton, Icon::folderIcon, sides | ends, "Load\nLoad a sample, or manage the library",
           [this] { loadClicked(); });
    setUp (viewButton, Icon::squareInSquareIcon, sides | ends, "View Plugin\nView the UI",
           [this] { getSlot().showPlugUI(); });
    setUp (automationButton, Icon::sineIcon, sides, "Automation Control", [this] { automationClicked(); });
    setUp (saveButton, Icon::newFolderIcon, sides, "save preset", withInternalEffect (showPresetSavePanel));
    setUp (browseButton, Icon::searchIcon, ends, "browse presets",
           withInternalEffect ([] (InternalPlugin& effect)
                               { showPresetBrowser (effect, SettingsWindow::standardScale); }));

    setButtonIcons (loadButton, Icon::folderIcon, Icon::crossIcon);
    viewButton.setButtonText ("viewUI");
    viewButton.setAlwaysOnTop (true);
    automationButton.setClickingTogglesState (true);
}

void EffectRowUI::loadClicked()
{
    if (getSlot().isLoaded())
        unloadEffect();
    else
        showEffectMenu (getSlot(), loadButton);
}

void EffectRowUI::automationClicked()
{
    // The button has already flipped its state when this runs: switching on takes a row from 250
    // to 500, switching off takes it back, but never below collapsedWidth.
    setSize (std::max (collapsedWidth,
                       getWidth() + (automationButton.getToggleState() ? automationWidth : -automationWidth)),
             getHeight());
}

void EffectRowUI::unloadEffect()
{
    if (getSlot().isLoaded())
        getSlot().removePlugin();
}

void EffectRowUI::clearEffectRowsFor (juce::AudioPluginInstance* instance)
{
    // Works on a copy, since dropEditor changes the list. Destroying one editor could also destroy
    // another row, so membership is tested before the pointer is followed.
    for (auto* row : juce::Array (rowsWithEditor))
        if (rowsWithEditor.contains (row) && row->editedPlugin == instance)
            row->dropEditor();
}

void EffectRowUI::dropEditor()
{
    // The row leaves the list before its editor is destroyed, so nothing that runs during the
    // destruction can find it there.
    rowsWithEditor.removeAllInstancesOf (this);
    editor.reset();
    editedPlugin = nullptr;
}

void EffectRowUI::embedEditorOf (InternalPlugin& effect)
{
    editor.reset (effect.createNativeUI());
    // Recorded even when there is no editor: refreshUI then does not ask for one at every change,
    // and clearEffectRowsFor still clears the pointer.
    editedPlugin = &effect;
    rowsWithEditor.add (this);

    if (editor == nullptr)
        return;

    editor->setFocusContainerType (FocusContainerType::focusContainer);
    editor->setWantsKeyboardFocus (true);
    copyAllExplicitColoursTo (*editor);
    addAndMakeVisible (*editor);

    const auto width = editor->getWidth(), height = editor->getHeight();
    // An editor of 400 by 200 may be resized between 280 by 140 and 800 by 400, and the row starts
    // at 420 by 220.
    getConstrainer().setSizeLimits (width * 7 / 10, height * 7 / 10, 2 * width, 2 * height);
    setRememberedWidth (std::min (width + editorMargin, widestForEditor));
    setSize (getRememberedWidth(), height + editorMargin);
}

void EffectRowUI::refreshUI()
{
    auto* wrapper = getSlot().getEffect();
    const auto isLoaded = getSlot().isLoaded();

    setName (isLoaded ? wrapper->getName() : "Effect");
    setComponentID ("Effect" + (wrapper != nullptr ? juce::String (wrapper->getIndex()) : juce::String()));

    if (meter.getAudioNode() != wrapper)
        meter.setAudioNode (wrapper);

    // An unchanged effect keeps its editor, with whatever state that holds. For an external
    // plug-in or an empty slot the pointer is null, so an old editor is dropped and none replaces
    // it.
    if (auto* effect = getSlot().getInternalPlugin(); effect != editedPlugin)
    {
        dropEditor();

        if (effect != nullptr)
            embedEditorOf (*effect);
    }

    if (! isLoaded)
        automationButton.setToggleState (false, juce::dontSendNotification);

    // A notified change would count as a click and run loadClicked, which unloads a loaded effect.
    loadButton.setToggleState (isLoaded, juce::dontSendNotification);
    presetsBox.refreshUI();
    // Called directly because the layout depends on what is loaded, even when the size stays the
    // same.
    resized();
}

juce::String EffectRowUI::getTooltip()
{
    auto* client = dynamic_cast<juce::TooltipClient*> (editor.get());
    return client != nullptr ? client->getTooltip() : "Effect Control\nAdd an effect here";
}

bool EffectRowUI::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Both tests keep a delete key typed inside the embedded editor from unloading the effect.
    // False lets the key travel on.
    if (origin != this || ! hasKeyboardFocus (false) || ! isDeleteKey (key))
        return false;

    unloadEffect();
    return true;
}

void EffectRowUI::resized()
{
    if (editor != nullptr)
    {
        editor->setTopLeftPosition (editorMargin, 22);

        // A collapsed row leaves the editor at its last size instead of squeezing it.
        if (getWidth() > collapsedWidth)
            editor->setSize (std::max (0, getWidth() - 2 * editorMargin), std::max (0, getHeight() - 30));
    }

    layOutPresetStrip();
    layOutKnobs();
    layOutButtons();
    PluginRow::resized();
    meter.setBounds (getWidth() - 15, getHeight() - 50, 10, 40);
}

void EffectRowUI::layOutPresetStrip()
{
    constexpr int boxWidth = 100, height = 17;

    for (auto* control : std::initializer_list<juce::Component*> { &presetsBox, &saveButton, &browseButton })
        control->setVisible (getSlot().isLoaded());

    if (getWidth() < narrowestForPresets)
        return;

    // In a narrow row the box gives way, so that its buttons do not cover those in the corner.
    const juce::Rectangle box ((getWidth() - boxWidth) / 2, 3, boxWidth, height);
    // At width 250 the box keeps its 100 pixels, from 75 to 175. At 141 it starts at 20 and is cut
    // at 75, so the browse button ends at 109, just where the view button begins.
    presetsBox.setBounds (box.withRight (std::min (box.getRight(), getWidth() - 2 * (smallButton + height + 1))));
    saveButton.setBounds (presetsBox.getRight(), presetsBox.getY(), height, height);
    browseButton.setBounds (saveButton.getBounds().translated (height, 0));
}

void EffectRowUI::layOutKnobs()
{
    constexpr int columnsPerGroup = 4, groupGap = 5;

    const auto* plugin = getSlot().getInternalPlugin() == nullptr ? getSlot().getPlugin() : nullptr;
    // Zero for an internal effect or an empty slot, which hides the knobs below.
    const auto numParams =
        plugin != nullptr ? std::min (plugin->getParameters().size(), getSlot().getEffect()->getNumParams()) : 0;
    const auto half = getHeight() / 2;
    const auto cell = half - 25;
    // The test of cell also prevents a division by zero in low rows. At 250 by 150 a cell is 50,
    // so ten parameters get four columns and eight of them are shown.
    const auto numColumns =
        cell > 0 && getWidth() >= narrowestForButtons ? std::min ((getWidth() - 30) / cell, numParams / 2 + 1) : 0;
    const auto numShown = std::min (2 * numColumns, numParams);

    // Knobs are made on demand and kept when hidden, so knob i stands for parameter i.
    while (knobs.size() < numShown)
        addChildComponent (knobs.add (new QM_Slider (&getSlot().getEffect()->param (knobs.size()))));

    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setVisible (i < numShown);

    for (int i = 0; i < numShown; ++i)
    {
        const auto column = i % numColumns, row = i / numColumns;
        knobs[i]->setDisplayName (getSlot().getEffect()->param (i).getName());
        // A small gap follows every fourth column: with cells of 50, column 5 starts at 25 + 250 +
        // 5 = 280.
        knobs[i]->setBounds (25 + column * cell + groupGap * (column / columnsPerGroup), 35 + row * (half - 15),
                             std::max (0, half - 30), std::max (0, half - 40));
    }
}

void EffectRowUI::layOutButtons()
{
    const auto hasRoom = getWidth() >= narrowestForButtons;
    loadButton.setVisible (hasRoom);
    viewButton.setVisible (hasRoom && getSlot().isLoaded());

    // The same button is small and in the corner when loaded, but twice the size and near the
    // middle of an empty slot.
    if (getSlot().isLoaded())
        loadButton.setBounds (getWidth() - smallButton - 2, 2, smallButton, smallButton);
    else
        loadButton.setBounds (getWidth() / 2 - smallButton, getHeight() / 2 - smallButton - 2, 2 * smallButton,
                              2 * smallButton);

    viewButton.setBounds (getWidth() - 2 * smallButton - 2, 2, smallButton, smallButton);
    automationButton.setBounds (viewButton.getBounds().translated (0, smallButton));
}

std::unique_ptr<EffectRowUI> PluginReferencer::getEffectRowItem()
{
    // Each call makes a new row that the caller owns, so one slot can be shown in several places.
    return std::make_unique<EffectRowUI> (this);
}
} // namespace spinroll
