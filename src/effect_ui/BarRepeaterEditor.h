#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class BarRepeater;

/** What the stutter's and the grain repeater's editors share: the measure view across the top, the "Gate" and
    "Dynamics" switches and a row of six knobs below it.

    The switches open as off, whatever the effect's flags are, and set a flag only when they are clicked.
*/
class BarRepeaterEditor : public EffectEditor
{
public:
    static constexpr int naturalWidth = 700, naturalHeight = 250;

    juce::TextButton& getGateButton() noexcept { return gateButton; }
    juce::TextButton& getDynamicsButton() noexcept { return dynamicsButton; }

protected:
    BarRepeaterEditor (BarRepeater& processor, int numSliders);

    /** Adds the view and the switches. */
    void addControls (juce::Component& measureView);

    /** The view spans the editor less this strip on the right; the switches and knobs keep their places. */
    void layOut (juce::Component& measureView, int rightStrip);

private:
    BarRepeater& repeater;
    juce::TextButton gateButton { "Gate" }, dynamicsButton { "Dynamics" };
};
} // namespace spinroll
