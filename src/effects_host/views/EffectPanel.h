#pragma once

#include "effects_host/views/EffectSelector.h"
#include "effects_host/views/XY_EffectPad.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The quick controls of one slot. Its shape chooses between a column of knobs, an XY pad and a single knob. A known
    plug-in's identifier can be dropped onto it. */
class EffectPanel : public ColorShiftingComponent,
                    public juce::DragAndDropTarget,
                    private juce::ChangeListener
{
public:
    enum class ViewMode
    {
        automatic = 1,
        sliders,
        xy
    };

    explicit EffectPanel (PluginReferencer::Ptr slotToShow);
    ~EffectPanel() override;

    /** Moves all the controls over to another slot. Null is ignored. */
    void setPluginReferencer (PluginReferencer* slotToShow);

    /** A low panel shows the single knob in every mode. */
    void setViewMode (ViewMode newMode);

    /** Whether the slot has a wrapper, loaded or not. */
    bool hasEffect() const noexcept { return slot->getEffect() != nullptr; }
    void refreshUI();

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override { setDragActive (true); }
    void itemDragExit (const SourceDetails&) override { setDragActive (false); }
    void itemDropped (const SourceDetails&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    enum class Layout
    {
        unchanged,
        mini,
        sliders,
        xy
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void setUpButtons();
    void setDragActive (bool isActive);

    Layout chooseLayout() const;
    void showControlsOf (Layout layout, int numKnobs);
    void layOutMini();
    void layOutSliders();
    void layOutPad();

    juce::SharedResourcePointer<MySharedData> sharedData;
    PluginReferencer::Ptr slot;
    ViewMode viewMode = ViewMode::automatic;

    std::unique_ptr<EffectSelector> selector;
    std::array<QM_Slider, 4> knobs;
    QM_Button enableButton;
    juce::DrawableButton viewButton { "viewPlugin", juce::DrawableButton::ImageFitted };
    juce::DrawableButton browseButton { "browse presets", juce::DrawableButton::ImageFitted };
    XY_EffectPad pad;
};
} // namespace spinroll
