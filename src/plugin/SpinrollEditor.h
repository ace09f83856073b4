#pragma once

#include "plugin/FreqBarDisplay.h"
#include "sampler/views/WaveformViewer.h"
#include "turntable/views/CrossfaderCurveGraph.h"
#include "turntable/views/LoopRoller.h"
#include "turntable/views/PlaySpeedControl.h"
#include "turntable/views/TT_LinearWaveDisplay.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/MidiLevelIndicator.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
class SpinrollProcessor;

/** The instrument's own view: the deck's waveform with the crossfader, a pad for each player, the focused player's
    clip with its cues, and the loop roll. It also owns the controls that the frame shows in its toolbar.
*/
class SpinrollEditor : public ColorShiftingComponent,
                       private juce::ChangeListener
{
public:
    class Snapshot;

    explicit SpinrollEditor (SpinrollProcessor& instrument);
    ~SpinrollEditor() override;

    /** From left to right. */
    std::vector<juce::Component*> getToolbarItems();

    /** Follows the focused player and the timecode input. */
    void refreshUI();

    void paint (juce::Graphics&) override { refreshColors(); }
    void resized() override;
    void focusGained (FocusChangeType) override { refreshUI(); }

private:
    static constexpr int numShownCues = 4;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    void addDeckViews();
    void addPlayerViews();
    void addCrossfader();
    void setUpToolbarItems();
    void layOutDeck (juce::Rectangle<int> area);
    void layOutPlayers (int top);

    SpinrollProcessor& processor;
    Turntable& deck;

    TT_LinearWaveDisplay deckDisplay;
    FreqBarDisplay speedBar;
    AudioLevelIndicator thruMeter;
    PlaySpeedControl playSpeedBar;
    CrossfaderCurveGraph curveGraph;
    QM_Slider crossfader;
    juce::OwnedArray<QM_Button> cutButtons;

    juce::OwnedArray<Snapshot> pads;
    WaveformViewer waveformViewer;
    juce::OwnedArray<QM_Button> cueButtons, clearCueButtons;
    LoopRoller loopRoller;

    QM_Button syncToggle, slipToggle;
    juce::Label controlLabel { "Control", "Control" };
    juce::TextButton spareButton;
    AudioLevelIndicator inputMeter, vinylMeter;
    juce::TextButton vinylButton { "Vinyl", "Vinyl" };
    juce::TextButton midiButton { "Midi", "Control the turntable with a midi platter" };
    MidiLevelIndicator midiIndicator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpinrollEditor)
};

} // namespace spinroll
