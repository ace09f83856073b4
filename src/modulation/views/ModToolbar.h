#pragma once

#include "core/MySharedData.h"
#include "modulation/views/AutomationRecorder.h"
#include "modulation/views/ModLinker.h"
#include "modulation/views/SelectorPager.h"
#include "ui/style/SyncRepaintProxy.h"

namespace spinroll
{
/** A compact alternative to the modulation rack: a live tile for each of a processor's modulators, beside the
    automation recorder. The processor must outlive it. */
class ModToolbar : public ColorShiftingComponent,
                   private juce::ChangeListener,
                   private juce::Timer
{
public:
    class ModSelector;

    explicit ModToolbar (InternalPlugin* processorToShow);
    ~ModToolbar() override;

    void refreshUI();

    /** Makes the selectors match the processor's modulators. */
    void rebuildEditors();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuildEditors(); }
    void timerCallback() override;
    void select (int index);

    juce::SharedResourcePointer<MySharedData> sharedData;
    InternalPlugin& processor;
    AutomationRecorder recorder;
    SelectorPager pager { *this, SelectorPager::Style::toolbar };
    juce::OwnedArray<ModSelector> selectors;
    int selectedIndex = 0;
};

/** One modulator of the toolbar. Its corners enable it, link it and open its editor; an empty one offers the kinds. */
class ModToolbar::ModSelector : public juce::TextButton
{
public:
    ModSelector (InternalPlugin& processorOfModulator, AutoMod::Ptr modulatorToShow);

    AutoMod* getMod() const noexcept { return mod.get(); }

    void linkFocusedModTo (MidiParam* param) { linker.link (param, juce::ModifierKeys::currentModifiers); }
    void updateButtonVisibility();

    /** An item's id is the number of its kind. */
    static juce::PopupMenu createAddMenu();

    /** A press at this point of the selector: the add menu on an empty one, the selection and the corner actions. */
    void press (juce::Point<int> position);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void showAddMenu();
    void openEditor();

    InternalPlugin& processor;
    const AutoMod::Ptr mod;
    juce::DrawableButton powerButton { "IO", juce::DrawableButton::ImageFitted };
    juce::DrawableButton configButton { "config", juce::DrawableButton::ImageFitted };
    juce::DrawableButton linkButton { "link", juce::DrawableButton::ImageFitted };
    ModLinker linker { processor, *this, linkButton };
    SyncRepaintProxy repainter { this };
};
} // namespace spinroll
