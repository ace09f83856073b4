#pragma once

#include "modulation/views/ModLinker.h"
#include "modulation/views/ModRow.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
/** One modulator in the rack. It shows the modulator's editor while it is pinned open or focused, and otherwise a
    narrow trace of its output. */
class ModRow::ModContainer : public SyncRepaintComponent,
                             private juce::ChangeListener
{
public:
    static constexpr int expandedWidth = 250;
    static constexpr int collapsedWidth = 100;

    ModContainer (ModRow& owner, AutoMod::Ptr modulatorToShow);
    ~ModContainer() override;

    AutoMod* getMod() const noexcept { return mod.get(); }

    /** Builds a new editor. The tile keeps the palette that it was built with. */
    void setMod (AutoMod::Ptr modulatorToShow);

    bool isExpanded() const { return linker.isFocused() || pinButton.getToggleState(); }

    /** False when the editor of an expanded tile cannot be seen. */
    bool hasValidEditor() const;

    /** Gives the parameter a depth of 1 for this modulator; with a modifier key, toggles that. */
    void linkFocusedModTo (MidiParam* param) { linker.link (param, juce::ModifierKeys::currentModifiers); }
    void updateButtonVisibility();

    void paint (juce::Graphics&) override;
    void resized() override;
    void focusLost (FocusChangeType) override { resized(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void setUpButtons();
    void clearOrRemove();
    void pinChanged();

    ModRow& row;
    juce::SharedResourcePointer<MySharedData> sharedData;
    AutoMod::Ptr mod;
    StyleSheet styleSheet;

    juce::DrawableButton powerButton { "IO", juce::DrawableButton::ImageFitted };
    juce::DrawableButton clearButton { "clearButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton linkButton { "link", juce::DrawableButton::ImageFitted };
    juce::DrawableButton pinButton { "pin", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Component> editor;

    ModLinker linker;
};
} // namespace spinroll
