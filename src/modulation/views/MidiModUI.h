#pragma once

#include "modulation/MidiMod.h"
#include "modulation/views/AutoModUI.h"
#include "modulation/views/CurveEditor.h"

namespace spinroll
{
/** The curves of a list of MIDI modulators, with a button for each source. Button i shows the curve of the list's
    modulator i. The list, which may be null, must outlive the editor. */
class MidiModUI : public AutoModUI
{
public:
    explicit MidiModUI (AutoMod::List* modulators);

    /** Lights the button of the shown modulator's source. */
    void updateButtonStates();

    void resized() override;

private:
    void show (int index);

    AutoMod::List* const list;
    CurveEditor curveEditor { nullptr };
    juce::OwnedArray<juce::DrawableButton> sourceButtons;
};
} // namespace spinroll
