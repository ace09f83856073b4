/*
 * Builds a player's transport panel, with the waveform above and the mode toggle and buttons
 * below, and defines the player's method that creates it. The controls are tied to the player or
 * its parameters on construction. The player may be gone later, so code that runs after
 * construction tests the pointer first.
 */
#include "sampler/views/SamplePlayerUI.h"

#include "support/JuceCompat.h"
#include "ui/frame/FramePanels.h"
#include "ui/style/Icons.h"
#include "ui/style/Palette.h"

namespace spinroll
{
SamplePlayerUI::SamplePlayerUI (SamplePlayer& playerToShow)
    : ProcessorPanel (&playerToShow, "Transport",
                      "Sampler \nthe basic building block of sets, this is a sample player capable of playing "
                      "one-shots, loops and tracks"),
      player (&playerToShow),
      waveform (&playerToShow),
      modeToggle (playerToShow),
      launchButton (playerToShow),
      playButton (playerToShow),
      stopButton (playerToShow),
      recordButton (&playerToShow.param (PlayerParam::record)),
      stackButton (&playerToShow.param (PlayerParam::stack))
{
    launchButton.setTooltip ("Launch the current default action on the player");
    stopButton.setTooltip ("Stop");
    playButton.setTooltip ("Play");
    recordButton.setTooltip ("Record");
    stackButton.setTooltip ("Stack - record new audio layer");
    addAll ({ &waveform, &launchButton, &stopButton, &playButton, &recordButton, &stackButton, &modeToggle });

    setButtonIcon (saveButton, Icon::downloadIcon);
    saveButton.setTooltip ("save preset");
    saveButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    saveButton.onClick = [this]
    {
        if (player != nullptr)
            showPresetSavePanel (*player);
    };
    addChildComponent (saveButton);

    player->addChangeListener (this);
    // Comes last because it calls resized(), which places the children.
    setSize (300, 180);
}

SamplePlayerUI::~SamplePlayerUI()
{
    // A player that is still there must drop this listener, or its next change message would call
    // a deleted panel.
    if (player != nullptr)
        player->removeChangeListener (this);
}

void SamplePlayerUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::text).withAlpha (0.6f));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    // The label fills the 12 px above the toggle: at 300 by 180 the toggle starts at y 134 and the
    // word spans 122 to 134.
    g.drawText ("mode", modeToggle.getBounds().withHeight (12).translated (0, -12), juce::Justification::centred,
                false);
}

void SamplePlayerUI::resized()
{
    constexpr int side = 20;
    const auto width = getWidth(), height = getHeight();
    const auto rowY = 4 * height / 5 - 10;
    waveform.setVisible (width >= 100);

    if (waveform.isVisible())
    {
        waveform.setBounds (0, 0, width, height / 2 + 10);
        modeToggle.setBounds (3 * width / 4, rowY, width / 4, height / 5);
    }

    // At 300 by 180 this is a 60 px square at (0, 120). The four small buttons form a block two by
    // two from (60, 134), ending at y 174. Each takes its place from one set before it, so the
    // order of these lines matters.
    launchButton.setBounds (0, 2 * height / 3, height / 3, height / 3);
    playButton.setBounds (launchButton.getRight(), rowY, side, side);
    stopButton.setBounds (playButton.getBounds().translated (side, 0));
    recordButton.setBounds (playButton.getBounds().translated (0, side));
    stackButton.setBounds (playButton.getBounds().translated (side, side));
}

juce::Component* SamplePlayer::createNativeUI()
{
    // No reference to the new panel is kept here, so deleting it falls to the caller.
    return new SamplePlayerUI (*this);
}
} // namespace spinroll
