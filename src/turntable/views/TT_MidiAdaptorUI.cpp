/*
 * Connects a deck's parameters and its MIDI adaptor to the sliders, buttons and learn buttons of
 * one panel. The mode list and the Position and Velocity buttons meet in chooseMode(), which
 * stores the mode in the adaptor and then has refreshUI() read it back, so the adaptor holds the
 * mode and the widgets merely mirror it. Mouse presses take a second path: mouseDown() remembers
 * the pressed control in held and puts the deck into a touched state, and releaseDeck() undoes
 * exactly what that control did. It runs on mouse up and on destruction.
 */
#include "turntable/views/TT_MidiAdaptorUI.h"

#include "turntable/Turntable.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
using JogMode = TurntableMidiAdaptor::JogMode;

TT_MidiAdaptorUI::TT_MidiAdaptorUI (Turntable& deckToShow)
    : ProcessorPanel (&deckToShow, "Scratch", {}),
      deck (deckToShow),
      adaptor (deck.getMidiAdaptor()),
      scratchSlider (&deck.param (DeckParam::freqTarget)),
      frictionSlider (&deck.param (DeckParam::friction)),
      sensitivitySlider (&deck.param (DeckParam::sensitivity)),
      freqSlider (&adaptor.getFreq()),
      bandwidthSlider (&adaptor.getBandwidth()),
      touchButton (&deck.param (DeckParam::touch)),
      tickForwardButton (&deck.param (DeckParam::tickForward)),
      tickBackButton (&deck.param (DeckParam::tickBack)),
      platter (&deck),
      speedGraph (deck)
{
    makeDeckPanel ("Scratch", deck.getIndex());
    scratchSlider.setDisplayName ("Scratch");
    setUpModeControls();
    setUpLearnButtons();

    controlFilterButton.setClickingTogglesState (true);
    // The state is shown without a notification and before onClick exists, so opening the panel
    // doesn't write the setting back to the adaptor.
    controlFilterButton.setToggleState (adaptor.usesControlFilter(), juce::dontSendNotification);
    controlFilterButton.onClick = [this] { adaptor.setUsesControlFilter (controlFilterButton.getToggleState()); };

    addAll ({ &modeList, &positionButton, &velocityButton, &touchButton, &learnTouch, &scratchSlider, &learnScratch,
              &tickForwardButton, &learnForward, &tickBackButton, &learnBack, &platter, &speedGraph, &frictionSlider,
              &sensitivitySlider, &controlFilterButton, &freqSlider, &bandwidthSlider });
    // Runs last, so that the row visibility it chooses is the final word on what shows.
    refreshUI();
}

// A panel closed in the middle of a press gets no mouse up. Without this the touch parameter would
// stay at 1, or the deck would stay in mouse scratching.
TT_MidiAdaptorUI::~TT_MidiAdaptorUI()
{
    releaseDeck();
}

// The JogMode values double as item ids, so the selected id goes to chooseMode() without a
// translation. The Position button picks positionJog and Velocity picks tickJog, so pressing
// Position selects "Generic Velocity" in the list.
void TT_MidiAdaptorUI::setUpModeControls()
{
    constexpr int placeholderId = 1111;

    // The two generic names are crossed, but the numbers behind them are stored.
    modeList.addItem ("None", JogMode::noJog);
    modeList.addItem ("Generic Position", JogMode::tickJog);
    modeList.addItem ("Generic Velocity", JogMode::positionJog);
    modeList.addItem ("Hercules T7", JogMode::herculesT7);
    modeList.addSeparator();
    modeList.addItem ("... more coming soon ...", placeholderId);
    modeList.onChange = [this] { chooseMode (modeList.getSelectedId()); };

    positionButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    positionButton.onClick = [this] { chooseMode (JogMode::positionJog); };
    velocityButton.setConnectedEdges (juce::Button::ConnectedOnLeft);
    velocityButton.onClick = [this] { chooseMode (JogMode::tickJog); };
}

// The two helpers are locals that are gone when this returns. The onClick handlers therefore
// capture by value and keep their own copies; a capture by reference would dangle.
void TT_MidiAdaptorUI::setUpLearnButtons()
{
    const auto learnParam = [this] (int index)
    {
        deck.param (index).clearMap();
        deck.param (index).mapNextMidi();
    };

    const auto learnJog = [this] (TurntableMidiAdaptor::Learn direction)
    {
        adaptor.startJogLearn (direction);
        displayMessageWindow ("Waiting for Midi");
    };

    learnTouch.onClick = [=] { learnParam (DeckParam::touch); };
    learnScratch.onClick = [=] { learnParam (DeckParam::freqTarget); };
    learnForward.onClick = [=] { learnJog (TurntableMidiAdaptor::Learn::forward); };
    learnBack.onClick = [=] { learnJog (TurntableMidiAdaptor::Learn::back); };
}

void TT_MidiAdaptorUI::chooseMode (int mode)
{
    adaptor.setJogMode (mode);
    refreshUI();
}

// The rows have two states for all the modes: positionJog shows the scratch row, and any other
// mode, "None" included, lights Velocity and shows the two tick rows. The widgets are set without
// notifications, since a list that notified would send the mode back through chooseMode() and into
// here again.
void TT_MidiAdaptorUI::refreshUI()
{
    const auto showsPosition = adaptor.getJogMode() == JogMode::positionJog;
    modeList.setSelectedId (adaptor.getJogMode(), juce::dontSendNotification);
    positionButton.setToggleState (showsPosition, juce::dontSendNotification);
    velocityButton.setToggleState (! showsPosition, juce::dontSendNotification);

    scratchSlider.setVisible (showsPosition);
    learnScratch.setVisible (showsPosition);
    tickForwardButton.setVisible (! showsPosition);
    learnForward.setVisible (! showsPosition);
    tickBackButton.setVisible (! showsPosition);
    learnBack.setVisible (! showsPosition);
}

void TT_MidiAdaptorUI::resized()
{
    constexpr int left = 12, firstRow = 48, rowHeight = 20;
    const auto width = getWidth(), height = getHeight();
    // At a width of 300 the mode buttons are 144 wide and learnWidth is 96, which puts a control
    // at 12 to 200 and its learn button at 204 to 300. The minimum of 2 keeps the control's width,
    // 2 * learnWidth - 4, from falling below 0.
    const auto modeWidth = std::max (0, width / 2 - 6), learnWidth = std::max (2, width / 3 - 4);

    modeList.setBounds (left, 0, 200, rowHeight);
    positionButton.setBounds (left, rowHeight, modeWidth, rowHeight);
    velocityButton.setBounds (left + modeWidth, rowHeight, modeWidth, rowHeight);

    const auto placeRow = [=] (juce::Component& control, juce::Component& learn, int y)
    {
        control.setBounds (left, y, 2 * learnWidth - 4, rowHeight);
        learn.setBounds (left + 2 * learnWidth, y, learnWidth, rowHeight);
    };

    placeRow (touchButton, learnTouch, firstRow);
    placeRow (scratchSlider, learnScratch, firstRow + 24);
    // Shares its place with the scratch row. That works because refreshUI() never shows both.
    placeRow (tickForwardButton, learnForward, firstRow + 24);
    placeRow (tickBackButton, learnBack, firstRow + 44);

    platter.setBounds (left, firstRow + 89, std::max (0, width - 72), std::max (0, height / 2 - 4));
    frictionSlider.setBounds (platter.getRight() - 4, platter.getY(), 60, platter.getHeight() / 2);
    sensitivitySlider.setBounds (frictionSlider.getBounds().withY (frictionSlider.getBottom()));
    // Starts 10 pixels above the platter's lower edge and spans the platter and the sliders beside
    // it.
    speedGraph.setBounds (left, platter.getBottom() - 10, platter.getWidth() + 4 + sensitivitySlider.getWidth(), 40);
    controlFilterButton.setBounds (left, height - 30, 70, rowHeight);
    freqSlider.setBounds (left + 70, height - 50, 35, 50);
    bandwidthSlider.setBounds (left + 105, height - 50, 35, 50);
}

void TT_MidiAdaptorUI::mouseDown (const juce::MouseEvent& event)
{
    ProcessorPanel::mouseDown (event);
    // Set for any pressed component; for one that isn't tested below, releaseDeck() has nothing to
    // undo but this pointer.
    held = event.eventComponent;

    if (held == &scratchSlider)
    {
        deck.param (DeckParam::touch).setParamValue (1.0f);
    }
    else if (held == &touchButton)
    {
        deck.setMouseScratching (true);
        deck.param (DeckParam::freqTarget).setParamValue (0.0f);
    }
}

void TT_MidiAdaptorUI::mouseUp (const juce::MouseEvent&)
{
    releaseDeck();
}

// Clearing held makes a second call harmless, as when the destructor follows a normal mouse up.
// After a press on the touch button the target speed goes to 1, not to the value it had before.
void TT_MidiAdaptorUI::releaseDeck()
{
    if (held == &scratchSlider)
    {
        deck.param (DeckParam::touch).setParamValue (0.0f);
    }
    else if (held == &touchButton)
    {
        deck.setMouseScratching (false);
        deck.param (DeckParam::freqTarget).setParamValue (1.0f);
    }

    held = nullptr;
}
} // namespace spinroll
