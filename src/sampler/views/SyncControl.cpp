/*
 * Binds sliders and buttons to a sample player's tempo, pitch, speed and sync parameters, and
 * offers menus of loop lengths and key offsets. The panel listens to the sync lock parameter from
 * its constructor to its destructor, and refreshUI turns the tempo slider on or off to match.
 * Choosing a length passes it straight to the player.
 */
#include "sampler/views/SyncControl.h"

#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
// The sliders and buttons are initialised from player, so player must stay declared before them in
// the class.
SyncControl::SyncControl (SamplePlayer& playerToShow)
    : ProcessorPanel (&playerToShow, "Tempo & Key",
                      "Speed & Pitch \nChange the tempo and pitch properties of the object here. You can also sync to "
                      "master tempo and key"),
      player (playerToShow),
      tempoSlider (&player.param (PlayerParam::tempo)),
      pitchSlider (&player.param (PlayerParam::pitchSemis)),
      freqSlider (&player.param (PlayerParam::speed)),
      resyncButton (&player.param (PlayerParam::resync)),
      syncPositionButton (&player.param (PlayerParam::syncPosition)),
      syncLockButton (&player.param (PlayerParam::syncLock))
{
    using Edge = juce::Button::ConnectedEdgeFlags;

    pitchSlider.setDisplayName ("Pitch");
    freqSlider.setDisplayName ("Freq");
    fillBoxes();

    resyncButton.setTooltip ("Resync to master");
    resyncButton.setConnectedEdges (Edge::ConnectedOnRight);
    syncLockButton.setTooltip ("Always sync to master");
    syncLockButton.setConnectedEdges (Edge::ConnectedOnLeft);
    syncPositionButton.setConnectedEdges (Edge::ConnectedOnLeft | Edge::ConnectedOnRight);
    applyButton.setConnectedEdges (Edge::ConnectedOnLeft | Edge::ConnectedOnRight);

    addAll ({ &tempoSlider, &pitchSlider, &freqSlider, &lengthBox, &keyBox, &resyncButton, &syncLockButton });
    addChildComponent (applyButton);
    addChildComponent (syncPositionButton);

    player.param (PlayerParam::syncLock).addChangeListener (this);
    // A change message comes only with a change, so the slider's first state has to be set by
    // hand.
    refreshUI();
    setSize (180, 150);
}

SyncControl::~SyncControl()
{
    player.param (PlayerParam::syncLock).removeChangeListener (this);
}

void SyncControl::fillBoxes()
{
    constexpr int octave = 12;

    // The number of measures doubles as the item id, so onChange can use the selected id as the
    // length.
    for (const auto measures : { 1, 2, 3, 4, 6, 8, 12, 16 })
        lengthBox.addItem (juce::String (measures), measures);

    // JUCE keeps id 0 for no selection, so the ids are shifted to start at 1: -12 becomes 1, 0
    // becomes 13 and +12 becomes 25.
    for (int offset = octave; offset >= -octave; --offset)
        keyBox.addItem ((offset > 0 ? " +" : " ") + juce::String (offset), offset + octave + 1);

    lengthBox.setTextWhenNothingSelected (juce::String (player.valueOf (PlayerParam::measureLengthBase)));
    keyBox.setTextWhenNothingSelected (juce::String (player.valueOf (PlayerParam::pitchSemis)));
    lengthBox.onChange = [this] { player.setSyncedLength ((float) lengthBox.getSelectedId()); };
}

void SyncControl::refreshUI()
{
    tempoSlider.setEnabled (! player.param (PlayerParam::syncLock).isOn());
}

void SyncControl::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::panelLight));
    g.setFont (compat::makeFont (13.0f, juce::Font::italic));

    // A title fills the 15 pixels right above its box, in the gap that resized leaves under the
    // sliders.
    for (const auto& [box, title] : { std::pair (&lengthBox, "measures"), std::pair (&keyBox, "key") })
        g.drawText (title, box->getBounds().withHeight (15).translated (0, -15), juce::Justification::centred, true);
}

void SyncControl::resized()
{
    constexpr int rowHeight = 20;
    const auto half = getWidth() / 2, third = getWidth() / 3;

    resyncButton.setBounds (0, 0, 7 * half / 10, rowHeight);
    syncLockButton.setBounds (resyncButton.getRight(), 0, 3 * half / 10, rowHeight);
    syncPositionButton.setBounds (0, 0, half, rowHeight);
    applyButton.setBounds (half, 0, half, rowHeight);

    // The 62 pixels are 22 above the slider, 20 for the titles and 20 for the boxes. At a height
    // of 150 the slider is 88 high, the boxes start at 130 and they end exactly at the bottom
    // edge. The lower limit keeps a very low panel from giving a negative height.
    tempoSlider.setBounds (0, 22, third, std::max (0, getHeight() - 62));
    pitchSlider.setBounds (tempoSlider.getBounds().withX (third));
    freqSlider.setBounds (tempoSlider.getBounds().withX (2 * third));
    lengthBox.setBounds (0, tempoSlider.getBottom() + rowHeight, third, rowHeight);
    keyBox.setBounds (lengthBox.getBounds().withX (third));
}
} // namespace spinroll
