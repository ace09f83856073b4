/*
 * Builds and lays out an envelope's rack editor, and draws the level meter that doubles as its
 * trigger control. The meter repaints on a timer and asks the envelope for its input level and
 * threshold each time. A drag goes the other way, from slider position to level to envelope. The
 * envelope is held by pointer and reference, so it must outlive the editor.
 */
#include "modulation/views/ADSRModUI.h"

#include "modulation/views/GraphPainting.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int meterIntervalMs = 50;
constexpr float meterTop = 22.0f;
constexpr float gap = 4.0f;
} // namespace

ADSRModUI::TriggerLevel::TriggerLevel (ADSRMod& envelopeToShow)
    : Slider (LinearVertical, NoTextBox), envelope (envelopeToShow)
{
    setTooltip ("Input Trigger Threshold: Adjust the level required to trigger the envelope.");
    setRange (0.0, 1.0);
    // The slider works in meter proportions and the envelope in levels, so values are converted in
    // both directions. No notification is sent, as the value has just come from the envelope.
    setValue (getMeterProportion (envelope.getTriggerLevel()), juce::dontSendNotification);
    startTimer (meterIntervalMs);
}

void ADSRModUI::TriggerLevel::valueChanged()
{
    // Only a change made with the mouse button held reaches the envelope.
    if (isMouseButtonDown())
        envelope.setTriggerLevel (getMeterLevel (static_cast<float> (getValue())));
}

void ADSRModUI::TriggerLevel::paint (juce::Graphics& g)
{
    paintMeterBar (g, *this, envelope.getLastInputLevel());

    // Drawn from the envelope and not from the slider, so a threshold changed elsewhere shows at
    // the next repaint. A proportion of 0.75 in a height of 100 gives y = 25, as y grows
    // downwards.
    const auto y = (1.0f - getMeterProportion (envelope.getTriggerLevel())) * static_cast<float> (getHeight());
    g.setColour (findColour (Palette::text));
    g.drawLine (2.0f, y, static_cast<float> (getWidth() - 2), y, 4.5f);
    paintShine (g, this);
}

ADSRModUI::ADSRModUI (ADSRMod* envelope)
    : AutoModUI (envelope),
      graph (envelope),
      attack (&envelope->getAttackParam()),
      decay (&envelope->getDecayParam()),
      sustain (&envelope->getSustainParam()),
      release (&envelope->getReleaseParam()),
      sync (&envelope->getSyncParam()),
      trigger (*envelope)
{
    addAndMakeVisible (graph);
    addKnob (attack, "Attack Time");
    addKnob (decay, "Decay Time");
    addKnob (sustain, "Sustain Level");
    addKnob (release, "Release Time");
    addKnob (sync, "Sync: Lock the envelope to the host tempo.");
    addAndMakeVisible (trigger);
}

void ADSRModUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::text));
    g.setFont (compat::makeFont (11.0f, juce::Font::italic));
    g.drawText ("Hit", 0, 0, trigger.getWidth(), 20, juce::Justification::centred);
}

void ADSRModUI::resized()
{
    const auto [width, height] = getSizeOf (*this);
    trigger.setBounds (truncated (0.0f, meterTop, std::min (0.1f * width, 20.0f), height - meterTop));

    const auto left = static_cast<float> (trigger.getRight()) + gap;
    graph.setBounds (truncated (left, 0.0f, width - left, 0.6f * height));

    const auto top = static_cast<float> (graph.getBottom()) + gap;
    // The knobs are square, limited by the height left or by a quarter of the width without gaps.
    // At 300 by 200 the meter is 20 wide, left is 24 and top is 124, so the size is min (76, 66) =
    // 66 and the row starts at x = 24.
    const auto size = std::min (height - top, (width - left - 3.0f * gap) / 4.0f);
    auto x = 0.5f * (left + width - (4.0f * size + 3.0f * gap));

    for (auto* knob : { &attack, &decay, &sustain, &release })
    {
        knob->setBounds (truncated (x, top, size, size));
        x += size + gap;
    }

    sync.setSize (0, 0);
}

std::unique_ptr<juce::Component> ADSRMod::getEditor()
{
    return std::make_unique<ADSRModUI> (this);
}
} // namespace spinroll
