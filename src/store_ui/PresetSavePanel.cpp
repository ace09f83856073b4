/*
 * A small form that checks the preset name on each edit and saves when the button or the return
 * key is pressed. checkName() sets both the note and the state of the button; save() either
 * replaces the note with an error or hides the panel. Focus is given to the name field once, after
 * the panel first shows.
 */
#include "store_ui/PresetSavePanel.h"

#include "store_ui/PanelStyle.h"
#include "support/SafeFiles.h"
#include "ui/frame/FramePanels.h"

namespace spinroll
{
using namespace panelStyle;

PresetSavePanel::PresetSavePanel (InternalPlugin& processorToSave) : processor (processorToSave)
{
    setUpTextField (nameField, "Preset name");
    // Sent without a notification, so onTextChange does not run; the constructor calls checkName()
    // itself once the controls are set up.
    nameField.setText (processor.getCurrentPresetName(), false);
    nameField.setSelectAllWhenFocused (true);
    nameField.onTextChange = [this] { checkName(); };
    // triggerClick() has no effect on a disabled button, so the return key obeys the same check of
    // the name as the mouse.
    nameField.onReturnKey = [this] { saveButton.triggerClick(); };
    saveButton.onClick = [this] { save(); };

    addAndMakeVisible (nameField);
    addAndMakeVisible (saveButton);
    addChildComponent (shareButton);
    // Visibility doubles as permission: save() shares only if this button is both visible and
    // ticked.
    shareButton.setVisible (processor.shared->is_Logged_In() && service::isConfigured());

    checkName();
    // The height is 3 * 24 + 2 * 8 = 88 pixels: one row each for the field, the note and the
    // buttons inside the margin.
    setSize (320, 3 * rowHeight + 2 * margin);
}

void PresetSavePanel::checkName()
{
    // The lookup uses the file-safe form of the typed text, and text of which nothing remains in
    // that form disables the button.
    const auto name = makeSafeFileName (nameField.getText(), {});

    processor.refreshPresetsTree();
    const auto isTaken = processor.getPresetsInPack (InternalPlugin::userPackName).contains (name);

    note = isTaken ? "This replaces your preset of that name" : "Saved in the pack \"User\"";
    saveButton.setEnabled (name.isNotEmpty());
    repaint();
}

void PresetSavePanel::save()
{
    processor.uploadAssets (processor.shared->isUserAdmin());

    // On failure the panel stays open with the message, which stands until the next edit makes
    // checkName() write a new note.
    if (! processor.savePresetAs (nameField.getText()))
    {
        note = "The preset could not be saved";
        return repaint();
    }

    if (shareButton.isVisible() && shareButton.getToggleState())
        processor.api.uploadPreset (processor.getCurrentMetadata(),
                                    processor.getPresetFile (processor.getCurrentPresetName()), false);

    setVisible (false);
}

void PresetSavePanel::parentHierarchyChanged()
{
    // This runs on each change among the parents, possibly before the panel is on screen. The flag
    // is set only once it is showing, so earlier calls do not use up the single attempt.
    if (hasFocusedName || ! isShowing())
        return;

    // Later, since the window that shows the panel takes the focus itself as it comes to the front.
    hasFocusedName = true;
    // The panel may be gone by the time the message is delivered; the safe pointer is then null
    // and nothing happens.
    juce::MessageManager::callAsync (
        [field = juce::Component::SafePointer<juce::TextEditor> (&nameField)]
        {
            if (field != nullptr && field->isShowing())
                field->grabKeyboardFocus();
        });
}

void PresetSavePanel::paint (juce::Graphics& g)
{
    paintBackground (g, *this);
    paintCaption (g, *this, note, noteArea);
}

void PresetSavePanel::resized()
{
    auto area = getLocalBounds().reduced (margin);
    nameField.setBounds (area.removeFromTop (rowHeight));

    auto buttons = area.removeFromBottom (rowHeight);
    saveButton.setBounds (buttons.removeFromRight (90));
    shareButton.setBounds (buttons.withTrimmedRight (margin));
    noteArea = area.reduced (margin, 0);
}

std::unique_ptr<juce::Component> createPresetSavePanel (InternalPlugin& processor)
{
    return std::make_unique<PresetSavePanel> (processor);
}

} // namespace spinroll
