/*
 * Builds the vinyl input's control panel: a level meter with the cutoff drawn into it, sliders
 * bound to the adaptor's parameters, two filter switches, and the deck's platter and speed graph.
 * Sliders work on the parameters directly, while the switches copy their state to the adaptor when
 * clicked. The adaptor creates the panel itself, and the panel keeps references to it, so the
 * adaptor must outlive the panel.
 */
#include "turntable/views/VinylSetupLayout.h"

#include "turntable/VinylAdaptor.h"
#include "ui/style/Palette.h"

namespace spinroll
{
VinylInAudioLevel::VinylInAudioLevel (VinylAdaptor& adaptorToShow)
    : AudioLevelIndicator (&adaptorToShow.getInputStrip(), "In"), adaptor (adaptorToShow)
{
    setRange ({ -80.0f, 0.0f });
    setSliderVisible (false);

    // It paints from more than the meter's levels, so every frame is drawn.
    setFrameContent (nullptr);
}

void VinylInAudioLevel::paint (juce::Graphics& g)
{
    // The meter is painted first, since the cutoff's shade and line go over it.
    AudioLevelIndicator::paint (g);

    const auto area = getLocalBounds().toFloat();
    const auto gateDb = adaptor.param (VinylAdaptor::cutoff).getParamValue();
    // Dividing by the range's start of -80 turns decibels into a fraction from the top: a cutoff
    // of -20 gives 0.25, or y = 50 in a meter 200 high. Values outside the range stick to the
    // nearest edge.
    const auto y = juce::jlimit (0.0f, 1.0f, gateDb / getRange().getStart()) * area.getHeight();
    const auto accent = findColour (Palette::accent);

    // The shade turns from the accent to black over 25 pixels and keeps its last colour from there
    // down, so the part below the cutoff looks dimmed.
    g.setGradientFill (
        juce::ColourGradient::vertical (accent.withAlpha (0.3f), y, juce::Colours::black.withAlpha (0.55f), y + 25.0f));
    g.fillRect (area.withTop (y));
    g.setColour (accent);
    g.drawLine (0.0f, y, area.getWidth(), y, 2.0f);
    g.setColour (findColour (Palette::panel));
    g.drawRect (area);
}

VinylSetupLayout::VinylSetupLayout (VinylAdaptor& adaptor)
    : cutoffSlider (&adaptor.param (VinylAdaptor::cutoff)),
      freqSlider (&adaptor.param (VinylAdaptor::freq)),
      bandwidthSlider (&adaptor.param (VinylAdaptor::bandwidth)),
      sharpnessSlider (&adaptor.param (VinylAdaptor::sharpness)),
      gainSlider (&adaptor.getInputGain()),
      meter (adaptor),
      platter (&adaptor.getDeck()),
      speedGraph (adaptor.getDeck())
{
    // Clicks on the bare background pass through to what lies behind; the children still get
    // theirs.
    setInterceptsMouseClicks (false, true);
    gainSlider.setDisplayName ("Gain");

    noiseFilterButton.setToggleState (adaptor.usesNoiseFilter(), juce::dontSendNotification);
    // The capture refers to the adaptor itself, not to the constructor's parameter, so it stays
    // valid after the constructor returns.
    noiseFilterButton.onClick = [this, &adaptor] { adaptor.setUsesNoiseFilter (noiseFilterButton.getToggleState()); };
    controlFilterButton.setToggleState (adaptor.usesControlFilter(), juce::dontSendNotification);
    controlFilterButton.onClick = [this, &adaptor]
    { adaptor.setUsesControlFilter (controlFilterButton.getToggleState()); };

    for (auto* child : std::initializer_list<juce::Component*> { &meter, &gainSlider, &cutoffSlider, &platter,
                                                                 &speedGraph, &noiseFilterButton, &sharpnessSlider,
                                                                 &controlFilterButton, &freqSlider, &bandwidthSlider })
        addAndMakeVisible (child);
}

void VinylSetupLayout::resized()
{
    const auto width = getWidth(), height = getHeight();
    meter.setBounds (width / 2, 10, 30, std::max (0, height - 70));
    gainSlider.setBounds (meter.getRight() + 4, 0, 50, meter.getHeight() / 3);
    cutoffSlider.setBounds (gainSlider.getBounds().withY (gainSlider.getBottom() + 2));

    // The platter is a square in whatever width the sliders leave: 204 at a width of 600, and
    // nothing at 192 or less.
    const auto diameter = std::max (0, width - gainSlider.getRight() - 12);
    platter.setBounds (width - diameter, 0, diameter, diameter);
    speedGraph.setBounds (platter.getX(), diameter, diameter, std::max (0, height - diameter - 30));

    // The right-hand bottom row splits the platter's width into quarters: two for the button and
    // one for each slider, so it ends near the right edge.
    const auto quarter = diameter / 4;
    noiseFilterButton.setBounds (16, height - 30, 2 * quarter, 20);
    sharpnessSlider.setBounds (91, height - 50, 3 * quarter / 2, 50);
    controlFilterButton.setBounds (platter.getX(), height - 30, 2 * quarter, 20);
    freqSlider.setBounds (controlFilterButton.getRight(), height - 50, quarter, 50);
    bandwidthSlider.setBounds (freqSlider.getRight(), height - 50, quarter, 50);
}

// The label's box reaches 11 pixels into the gain slider's column, so it's drawn after the
// children to stay on top.
void VinylSetupLayout::paintOverChildren (juce::Graphics& g)
{
    g.setColour (findColour (Palette::text).withAlpha (0.5f));
    g.drawText ("IN", meter.getX() - 15, meter.getY() - 15, meter.getWidth() + 30, 15, juce::Justification::centred);
}

// Ownership goes to the caller, who must delete the panel before this adaptor.
std::unique_ptr<juce::Component> VinylAdaptor::createControlPanel()
{
    return std::make_unique<VinylSetupLayout> (*this);
}
} // namespace spinroll
