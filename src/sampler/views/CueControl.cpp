/*
 * Joins a cue waveform to a row of parameter buttons and keeps both on one player. A timer looks
 * ten times a second for the focused sampler and, if it belongs to the same turntable manager,
 * switches the panel to it. Switching rebuilds the buttons, as each gets its parameter on
 * construction. A panel built for a deck stores no player, so the timer leaves it alone until one
 * is set.
 */
#include "sampler/views/CueControl.h"

#include "turntable/TurntableManager.h"

namespace spinroll
{
CueControl::CueControl (SamplePlayer* playerToShow)
    : ProcessorPanel (nullptr, "Sampler Cues", "Sampler Cues \nHot cues for this sampler, for beat juggling")
{
    constexpr int focusPollMs = 100;
    addAndMakeVisible (waveform);
    setSize (350, 150);
    setSamplePlayer (playerToShow);
    startTimer (focusPollMs);
}

CueControl::CueControl (Turntable& deck) : CueControl (nullptr)
{
    setProcessor (&deck);
    // Set directly, because setSamplePlayer() would move the buttons to the player's parameters.
    waveform.setSamplePlayer (deck.getFocusedSampler());
    buildButtons (deck, DeckParam::firstCue, DeckParam::firstClearCue);
}

void CueControl::setSamplePlayer (SamplePlayer* newPlayer)
{
    if (newPlayer == nullptr || newPlayer == player)
        return;

    player = newPlayer;
    setProcessor (newPlayer);
    waveform.setSamplePlayer (newPlayer);
    buildButtons (*newPlayer, PlayerParam::firstCue, PlayerParam::firstClearCue);
}

void CueControl::buildButtons (InternalPlugin& source, int firstCue, int firstClearCue)
{
    buttons.clear();

    for (int cue = 0; cue < SamplePlayer::numCues; ++cue)
    {
        for (const auto first : { firstCue, firstClearCue })
        {
            // The cue parameters must be numbered in sequence for first + cue to find them. Cue
            // index 2 gets buttons 4 and 5.
            auto* button = buttons.add (std::make_unique<QM_Button> (&source.param (first + cue)));
            button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
            addAndMakeVisible (button);
        }
    }

    resized();
}

void CueControl::timerCallback()
{
    const auto* manager = player != nullptr ? player->getTurntableManager() : nullptr;

    if (auto* focused = SamplePlayer::getFocusedSampler();
        manager != nullptr && manager->getSamplers().contains (focused))
        setSamplePlayer (focused);
}

void CueControl::resized()
{
    // Kept as a float so that rounding does not add up: 16 buttons across 350 px would start
    // 21.875 px apart, the last at 328, not 315.
    const auto buttonWidth = (float) getWidth() / (2.0f * SamplePlayer::numCues);
    waveform.setBounds (0, 0, getWidth(), 2 * getHeight() / 3);

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds ((int) ((float) i * buttonWidth), waveform.getBottom() + 4, (int) buttonWidth,
                               std::max (0, getHeight() / 3 - 4));
}
} // namespace spinroll
