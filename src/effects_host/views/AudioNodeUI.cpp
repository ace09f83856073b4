/*
 * Lays out a node's meter, pan and mute under a painted caption, with the controls bound to the
 * node's own parameters. A timer started in the constructor eases the component's text colour
 * towards a darker form of the default look-and-feel's, and then stops itself.
 */
#include "effects_host/views/AudioNodeUI.h"

#include "core/AudioNode.h"
#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int easingIntervalMs = 100;
constexpr float easingStep = 0.1f;
constexpr float hueTolerance = 0.1f;
constexpr int captionHeight = 15;
} // namespace

AudioNodeUI::AudioNodeUI (AudioNode* node, const juce::String& name)
    : Component (name), meter (node), pan (&node->pan), mute (&node->mute), solo (&node->solo)
{
    meter.setWantsKeyboardFocus (false);
    meter.setName ({});
    addAndMakeVisible (meter);

    if (auto* fader = meter.getSlider())
        fader->getLabel().setName ({});

    node->pan.setDefaultValue (0.0f, false);
    addAndMakeVisible (pan);

    mute.setConnectedEdges (0);
    mute.setWantsKeyboardFocus (false);
    addAndMakeVisible (mute);

    addChildComponent (solo);
    solo.setVisible (node->getShowSolo());

    startTimer (easingIntervalMs);
    setSize (fixedWidth, 100);
}

juce::String AudioNodeUI::getTooltip()
{
    return "Mixing Control\nThe typical mixing controls for an audio node, see the mixer for more";
}

void AudioNodeUI::timerCallback()
{
    const auto current = findColour (Palette::text);
    const auto target = juce::LookAndFeel::getDefaultLookAndFeel().findColour (Palette::text).darker (0.4f);
    // Covers a tenth of what is left every 100 ms, so the steps get smaller as the colour nears
    // its target.
    setColour (Palette::text, current.interpolatedWith (target, easingStep));
    repaint();

    // Hues run from 0 to 1, and the one compared is from before this tick's step.
    if (std::abs (current.getHue() - target.getHue()) < hueTolerance)
        stopTimer();
}

void AudioNodeUI::paint (juce::Graphics& g)
{
    const auto caption = getLocalBounds().withHeight (captionHeight);
    g.setColour (findColour (Palette::faintAccent));
    g.fillRoundedRectangle (caption.reduced (10, 0).toFloat(), 4.0f);

    g.setColour (findColour (Palette::brightAccent));
    g.setFont (compat::makeFont (10.0f, juce::Font::italic));
    g.drawText (getName().toUpperCase(), caption.reduced (20, 0), juce::Justification::centred, false);
}

void AudioNodeUI::resized()
{
    if (getWidth() != fixedWidth)
    {
        // Calls resized() again with the right width, so the layout is left to that nested call.
        setSize (fixedWidth, getHeight());
        return;
    }

    constexpr int panSize = 51;
    constexpr int muteSize = panSize / 2;

    // At a height of 100 the meter is 76 high, the pan control sits at (47, 49) and the mute
    // button at (59, 19).
    meter.setBounds (5, 20, 40, std::max (0, getHeight() - 24));
    pan.setBounds (meter.getRight() + 2, getHeight() - panSize, panSize, panSize);
    mute.setBounds (pan.getX() + panSize / 4, pan.getY() - muteSize - 5, muteSize, muteSize);
}
} // namespace spinroll
