#pragma once

#include "modulation/views/ModSlider.h"
#include "modulation/views/SelectorPager.h"
#include "ui/widgets/QM_ComboBox.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class InternalPlugin;

/** A processor's modulation as seen from one parameter: a tab for each modulator, the selected one's editor, and the
    parameter with its depth for that modulator. It follows the knob last touched. The processor must outlive it. */
class AutoModLayout : public ColorShiftingComponent,
                      private juce::ChangeListener,
                      private juce::Timer
{
public:
    class ModSelector;

    AutoModLayout (InternalPlugin* processorToShow, int indexOfParam);
    ~AutoModLayout() override;

    int getModIndex() const noexcept { return modIndex; }
    int getParamIndex() const noexcept { return paramIndex; }

    /** The index wraps round the number of modulators. */
    void showMod (int index);

    /** Waits while the processor loads or saves. */
    void refreshUI();

    /** Makes the tabs and the editors match the processor's modulators. */
    void rebuildEditors();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuildEditors(); }
    void timerCallback() override;

    void setUpParamControls();
    void showParam (int index);
    void refreshParamControls();
    void refreshEditors();
    void pressSelectedTab (ModSelector& selector, int x);
    juce::Rectangle<int> getEditorArea() const;

    InternalPlugin& processor;
    juce::SharedResourcePointer<MySharedData> sharedData;
    int modIndex = 0;
    int paramIndex;
    bool needsRefresh = false;

    /** The chooser and the knob show the first ten characters of a parameter's name. */
    static constexpr int shownNameLength = 10;
    static juce::String shortNameOf (MidiParam& param);

    MidiParam placeholderParam { "none" };
    juce::OwnedArray<ModSelector> selectors;
    SelectorPager pager { *this, SelectorPager::Style::layout };
    QM_ComboBox paramBox { "parameters" };
    QM_Slider paramSlider;
    ModSlider depthSlider;
};

/** The tab of one modulator. It owns that modulator's editor, which the layout places. */
class AutoModLayout::ModSelector : public juce::TextButton
{
public:
    explicit ModSelector (AutoMod::Ptr modulatorToShow);

    AutoMod* getMod() const noexcept { return mod.get(); }
    juce::Component& getModEditor() const noexcept { return *editor; }

    /** Takes the press's x. */
    std::function<void (int)> onPressWhileSelected;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void paintBackground (juce::Graphics&);

    const AutoMod::Ptr mod;
    const std::unique_ptr<juce::Component> editor;
    SyncRepaintProxy repainter { this };
};
} // namespace spinroll
