#pragma once

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class InternalPlugin;

/** Sets bounds that are cut down to whole pixels, and never of a negative size. */
void place (juce::Component& component, double x, double y, double width, double height);

/** The base of the effects' editors: a slider for each parameter, a natural size, and the processor's change messages.

    A slider shows once the layout has given it bounds. The processor must outlive its editor, and opening an editor
    changes nothing in it. Message thread only.
*/
class EffectEditor : public ColorShiftingComponent,
                     public juce::ChangeListener
{
public:
    ~EffectEditor() override;

    /** The slider of the parameter at an index of the processor's list. */
    QM_Slider& slider (int paramIndex) const noexcept;
    int getNumSliders() const noexcept { return sliders.size(); }

    /** True while an editor that has a compact layout is narrower or lower than its natural size. */
    bool isCompact() const noexcept;

    /** Reads the processor's state into the widgets, and never writes to it. */
    virtual void refreshUI() {}

    /** Calls refreshUI(). */
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

protected:
    enum class Layouts
    {
        fullOnly,
        fullAndCompact
    };

    /** With a slider for every parameter, or for the first so many. */
    explicit EffectEditor (InternalPlugin& processor, int maxNumSliders = std::numeric_limits<int>::max());

    /** Last in the constructor. The frame takes its proportions and its limits from this size. */
    void setNaturalSize (int width, int height, Layouts layouts = Layouts::fullOnly);

    /** Listens until the editor goes, so the source is the processor or a part of it, never a child view. */
    void listenTo (juce::ChangeBroadcaster& source);

    void addChildren (std::initializer_list<juce::Component*> children);

    /** Shows a text other than the parameter's name in a slider's label. */
    void relabel (int paramIndex, const juce::String& text);

    /** The compact layout: one child fills the editor, and the others lose their bounds until they are placed again. */
    void fillWith (juce::Component& mainView);

private:
    juce::OwnedArray<QM_Slider> sliders;
    juce::Array<juce::ChangeBroadcaster*> sources;
    juce::Point<int> compactBelow;
};

} // namespace spinroll
