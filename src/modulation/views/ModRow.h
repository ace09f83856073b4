#pragma once

#include "modulation/views/ModLinker.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
/** A processor's modulation rack: a tile for each modulator, and a button that adds one. It follows the processor's
    list by itself. The processor must outlive it. */
class ModRow : public ColorShiftingComponent,
               private juce::ChangeListener,
               private juce::Timer
{
public:
    class ModContainer;

    explicit ModRow (InternalPlugin* processorToShow);
    ~ModRow() override;

    InternalPlugin& getProcessor() const noexcept { return processor; }

    void refreshUI();

    /** Makes the tiles match the processor's modulators. */
    void rebuildEditors();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuildEditors(); }
    void timerCallback() override;

    InternalPlugin& processor;
    juce::SharedResourcePointer<MySharedData> sharedData;

    juce::Component strip;
    juce::TextButton addButton { "+" };
    juce::OwnedArray<ModContainer> tiles;
    juce::Viewport viewport;
};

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

    bool isExpanded() const { return isFocused() || pinButton.getToggleState(); }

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
    bool isFocused() const;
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
