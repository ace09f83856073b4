#pragma once

#include "turntable/TurntableMidiAdaptor.h"
#include "turntable/views/ProcessorPanel.h"
#include "turntable/views/TT_DiscUI.h"
#include "turntable/views/TT_FreqGraph.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** One deck's MIDI platter set-up: the jog mode, the controls to learn, and the platter's feel. */
class TT_MidiAdaptorUI : public ProcessorPanel
{
public:
    explicit TT_MidiAdaptorUI (Turntable&);
    ~TT_MidiAdaptorUI() override;

    /** Shows the adaptor's mode and the rows that go with it. */
    void refreshUI();

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void setUpModeControls();
    void setUpLearnButtons();
    void chooseMode (int mode);
    void releaseDeck();

    Turntable& deck;
    TurntableMidiAdaptor& adaptor;
    const juce::Component* held = nullptr; ///< the control whose press is touching the deck

    QM_Slider scratchSlider, frictionSlider, sensitivitySlider, freqSlider, bandwidthSlider;
    QM_Button touchButton, tickForwardButton, tickBackButton;
    TT_DiscUI platter;
    TT_FreqGraph speedGraph;
    juce::ComboBox modeList { "Jog Mode" };
    juce::TextButton positionButton { "Position" }, velocityButton { "Velocity" };
    juce::TextButton learnTouch { "Learn" }, learnScratch { "Learn" }, learnForward { "Learn" }, learnBack { "Learn" };
    juce::TextButton controlFilterButton { "Control Filter" };
};
} // namespace spinroll
