#pragma once

#include "core/InternalPlugin.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{

/** Saves the processor's state as a preset of the user's, and shares it if a signed-in user asks for that.
    It hides itself, and so closes its window, once the preset is saved.
*/
class PresetSavePanel : public ColorShiftingComponent
{
public:
    explicit PresetSavePanel (InternalPlugin& processorToSave);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The name field takes the keyboard focus once the panel shows, so that the first name typed goes into it. */
    void parentHierarchyChanged() override;

private:
    void checkName();
    void save();

    InternalPlugin& processor;
    juce::String note;
    juce::Rectangle<int> noteArea;

    juce::TextEditor nameField { "name" };
    juce::ToggleButton shareButton { "Share in the store" };
    juce::TextButton saveButton { "Save" };
    bool hasFocusedName = false;
};

} // namespace spinroll
