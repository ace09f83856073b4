/*
 * Builds the instrument's view and wraps it in the frame that the host shows. The constructor
 * creates the children and then sizes the view, which puts the deck in the upper half and the
 * pads, clip and loop roll below it. From then on the processor's change messages bring the view
 * up to date. The processor and its deck are held by reference and have to outlive the view.
 */
#include "plugin/SpinrollEditor.h"

#include "plugin/SnapshotPad.h"
#include "plugin/SpinrollProcessor.h"
#include "support/JuceCompat.h"
#include "turntable/VinylAdaptor.h"
#include "turntable/views/MidiControlUI.h"
#include "turntable/views/QV_VinylControlPanel.h"
#include "turntable/views/TurntableDebugView.h"
#include "ui/frame/AP_Editor.h"
#include "ui/widgets/Screen.h"

namespace spinroll
{
namespace
{
constexpr int gap = 4;
constexpr int toolbarHeight = 20;
constexpr int connectedOnBothSides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
constexpr int settingsPatienceMs = 500;

void setUpWindowButton (juce::TextButton& button, juce::Colour colour, std::function<void()> openWindow)
{
    // The "on" colour shows only while the button is toggled on, so the toggle state serves as a
    // lamp here and does not follow clicks.
    button.setConnectedEdges (connectedOnBothSides);
    button.setColour (juce::TextButton::buttonOnColourId, colour);
    button.setToggleState (true, juce::dontSendNotification);
    button.onClick = std::move (openWindow);
}
} // namespace

// The member order matters: `processor` and `deck` are declared ahead of the views because the
// views' initialisers use them.
SpinrollEditor::SpinrollEditor (SpinrollProcessor& instrument)
    : processor (instrument),
      deck (instrument.getDeck()),
      deckDisplay (deck),
      speedBar (deck.param (DeckParam::freqTarget)),
      thruMeter (&processor.getLiveNode(), "Thru"),
      playSpeedBar (deck),
      curveGraph (processor.param (SpinrollProcessor::crossfade), processor.getDeckManager().getCrossfadeCurve(),
                  processor.getDeckManager().getCrossfadeOffset()),
      crossfader (&processor.param (SpinrollProcessor::crossfade)),
      waveformViewer (processor.getFocusedSampler()),
      loopRoller (deck),
      syncToggle (&deck.param (DeckParam::sync)),
      slipToggle (&deck.param (DeckParam::slipMode)),
      inputMeter (&processor.inNode, "input"),
      vinylMeter (processor.getVinylAudioNode(), "vinyl"),
      midiIndicator (&processor)
{
    setName ("Container");
    // The deck's views go in first, since the crossfader and its cut buttons lie over the waveform
    // and later children are in front.
    addDeckViews();
    addPlayerViews();
    addCrossfader();
    setUpToolbarItems();
    // setSize() calls resized() at once, and layOutPlayers() dereferences every shown cue button,
    // so the children must exist by now.
    setSize (700, 300);

    processor.addChangeListener (this);
    // Changes from before the listener was added sent no message here, so the first state is
    // fetched directly.
    refreshUI();
}

SpinrollEditor::~SpinrollEditor()
{
    processor.removeChangeListener (this);
}

void SpinrollEditor::addDeckViews()
{
    deckDisplay.setMiniViewVisible (false);
    playSpeedBar.setSliderStyle (juce::Slider::LinearHorizontal);
    playSpeedBar.hideLabels();

    // The waveform comes first because the speed bars and the meter are laid out on top of it.
    for (auto* view :
         std::initializer_list<Component*> { &deckDisplay, &speedBar, &thruMeter, &playSpeedBar, &loopRoller })
        addAndMakeVisible (view);
}

void SpinrollEditor::addPlayerViews()
{
    for (int index = 0; index < SpinrollProcessor::numPlayers; ++index)
        addAndMakeVisible (pads.add (new Snapshot (processor, index)));

    addAndMakeVisible (waveformViewer);

    for (int cue = 0; cue < numShownCues; ++cue)
    {
        addAndMakeVisible (cueButtons.add (new QM_Button (&deck.param (DeckParam::firstCue + cue))));
        addAndMakeVisible (clearCueButtons.add (new QM_Button (&deck.param (DeckParam::firstClearCue + cue))));
    }
}

void SpinrollEditor::addCrossfader()
{
    for (int index = 0; index < TurntableManager::numCutButtons; ++index)
        addAndMakeVisible (cutButtons.add (new QM_Button (&processor.getDeckManager().getCutButton (index))));

    crossfader.setSliderStyle (juce::Slider::LinearHorizontal);
    crossfader.hideLabels();
    // The curve goes in before the crossfader, which covers its lower two thirds and has to get
    // the mouse there.
    addAndMakeVisible (curveGraph);
    addAndMakeVisible (crossfader);
}

void SpinrollEditor::setUpToolbarItems()
{
    syncToggle.setConnectedEdges (connectedOnBothSides);
    syncToggle.setTooltip ("Sync\nResync loops to the DAW");
    slipToggle.setConnectedEdges (juce::Button::ConnectedOnLeft);
    slipToggle.setTooltip ("Slip Mode\nAutomatically resync this turntable whenever not scratching or looping");

    controlLabel.setFont (compat::makeFont (12.0f, juce::Font::italic));
    controlLabel.setColour (juce::Label::textColourId, juce::Colours::grey);
    controlLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    controlLabel.setJustificationType (juce::Justification::centredRight);
    vinylMeter.setRange ({ -80.0f, 0.0f });

    setUpWindowButton (
        vinylButton, juce::Colours::lightgreen,
        [this] { Screen::show (std::make_unique<QV_VinylControlPanel> (processor), "Vinyl Control", &processor); });
    setUpWindowButton (midiButton, juce::Colours::greenyellow,
                       [this] { Screen::show (std::make_unique<MidiControlUI> (deck), "Midi Control", &processor); });

    const std::pair<Component*, int> widths[] {
        { &syncToggle, 50 },  { &slipToggle, 20 }, { &controlLabel, 100 }, { &inputMeter, 5 },
        { &vinylButton, 60 }, { &vinylMeter, 5 },  { &midiButton, 60 },    { &midiIndicator, 5 },
    };

    // These items are not added as children here. JUCE components start out hidden, so each one is
    // made visible explicitly for the toolbar.
    for (const auto& [item, width] : widths)
    {
        item->setSize (width, toolbarHeight);
        item->setVisible (true);
    }
}

std::vector<juce::Component*> SpinrollEditor::getToolbarItems()
{
    return { &syncToggle,  &slipToggle, &controlLabel, &spareButton,  &inputMeter,
             &vinylButton, &vinylMeter, &midiButton,   &midiIndicator };
}

void SpinrollEditor::refreshUI()
{
    // A notification would count as a click, run onClick and open the vinyl window.
    vinylButton.setToggleState (deck.getVinylAdaptor().isEnabled(), juce::dontSendNotification);
    // This is null until one of the players has had the focus.
    waveformViewer.setSamplePlayer (processor.getFocusedSampler());
}

void SpinrollEditor::resized()
{
    layOutDeck (getLocalBounds().withHeight (getHeight() / 2));
    // The lower half starts from the bottom of the waveform, so the deck has to be laid out first.
    layOutPlayers (deckDisplay.getBottom() + gap);
}

void SpinrollEditor::layOutDeck (juce::Rectangle<int> area)
{
    constexpr int cutButtonSize = 10;
    const auto width = area.getWidth(), height = area.getHeight();

    deckDisplay.setBounds (area);
    speedBar.setBounds (width / 4, 2, width / 2, 20);
    thruMeter.setBounds (8, 20, 30, height - 30);
    playSpeedBar.setBounds (width - 25 - gap, gap, 25, height - 45 - 2 * gap);

    // At 700 by 300 the deck's area is 700 by 150 and the graph starts at x 521, y 106. The
    // crossfader then runs from y 119 for 26 pixels.
    const juce::Rectangle graph (width - 175 - gap, height - 40 - gap, 145, 40);
    curveGraph.setBounds (graph);
    crossfader.setBounds (graph.getX(), graph.getY() + graph.getHeight() / 3, graph.getWidth(),
                          2 * graph.getHeight() / 3);

    // Buttons are centred at steps of half the graph's width. With the graph at x 521 and 145
    // wide, indexes 0, 1 and 2 start at x 516, 588 and 661.
    for (int index = 0; index < cutButtons.size(); ++index)
        cutButtons[index]->setBounds (graph.getX() + index * graph.getWidth() / 2 - cutButtonSize / 2,
                                      graph.getY() - cutButtonSize - 1, cutButtonSize, cutButtonSize);
}

void SpinrollEditor::layOutPlayers (int top)
{
    constexpr int padWidth = 60, padHeight = 30, cueRowHeight = 20;

    // Pads keep their width and only spread out: in a view 700 wide they start at 0, 140, 280, 420
    // and 560.
    for (int index = 0; index < pads.size(); ++index)
        pads[index]->setBounds (getWidth() / pads.size() * index, top, padWidth, padHeight);

    auto area = getLocalBounds().withTop (top + padHeight + gap);
    auto clipArea = area.removeFromLeft (getWidth() / 2);
    loopRoller.setBounds (area.withWidth (getWidth() / 2));

    // The cue row is cut off before the waveform gets its bounds, or the two would overlap.
    auto cueRow = clipArea.removeFromBottom (cueRowHeight);
    waveformViewer.setBounds (clipArea);
    // Each cue takes two slots, one for its button and one for its clear button. A clip area 350
    // wide gives slots of 350 / 8 = 43 pixels, and the clear button fills 21 of its own.
    const auto cueWidth = clipArea.getWidth() / (2 * numShownCues);

    for (int cue = 0; cue < numShownCues; ++cue)
    {
        cueButtons[cue]->setBounds (cueRow.removeFromLeft (cueWidth));
        clearCueButtons[cue]->setBounds (cueRow.removeFromLeft (cueWidth).withWidth (cueWidth / 2));
    }
}

//==============================================================================
juce::Component* SpinrollProcessor::createNativeUI()
{
    return new SpinrollEditor (*this);
}

juce::Component* SpinrollProcessor::getDebugView()
{
    return new TurntableDebugView (&getDeck());
}

juce::AudioProcessorEditor* SpinrollProcessor::createEditor()
{
    // The frame's size and colour are among the settings. A load that takes longer leaves the frame to take them
    // when they arrive, for the host's message thread must not stand still.
    waitForSettings (settingsPatienceMs);
    StyleSheet::setDefaultSeed (juce::Colours::seagreen.withBrightness (0.12f));

    auto view = std::make_unique<SpinrollEditor> (*this);
    // The pointers are fetched before the view moves into the frame, after which `view` is null.
    // They stay valid, because the move hands over ownership and leaves the components where they
    // are.
    const auto toolbarItems = view->getToolbarItems();
    auto frame = std::make_unique<AP_Editor> (std::move (view), *this);

    for (auto* item : toolbarItems)
        frame->getLayout().addToolbarItem (*item);

    // JUCE expects the caller of createEditor() to own and delete the result.
    return frame.release();
}

} // namespace spinroll
