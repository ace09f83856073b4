#pragma once

#include "core/params/MidiParam.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class EffectsReferencer;

/** A pad that sets the first two parameters of an effects chain, or two of its own while it has none. A slider along
    each edge fades away while the pad is played.
*/
class XY : public ColorShiftingComponent,
           private juce::ChangeListener
{
public:
    XY();
    ~XY() override;

    /** Null returns the pad to its own parameters. */
    void setFXRef (EffectsReferencer* reference);

    /** Takes the name and the parameters of the chain that the reference points at now. */
    void refreshUI();

    /** A null parameter stands for the pad's own. */
    void linkXY (MidiParam* x, MidiParam* y);
    MidiParam* getXParam() const noexcept { return xSlider.getMidiParam(); }
    MidiParam* getYParam() const noexcept { return ySlider.getMidiParam(); }

    /** Sets both parameters from a position in pixels. */
    void setXY (float x, float y);

    /** 1 while the pad is pressed, otherwise 0. */
    juce::Value& getTouched() noexcept { return touched; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void fadeSliders (float alpha, int milliseconds);

    juce::ReferenceCountedObjectPtr<EffectsReferencer> fxRef;
    MidiParam ownX { "X" }, ownY { "Y" };
    QM_Slider xSlider { &ownX }, ySlider { &ownY };
    juce::ComponentAnimator animator;
    juce::Value touched { juce::var (0) };
};
} // namespace spinroll
