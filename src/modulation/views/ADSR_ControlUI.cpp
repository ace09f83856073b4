/*
 * Joins an envelope graph with a row of four knobs and points them all at the same envelope. The
 * envelope can be exchanged or set to null at any time through one function, which the constructor
 * uses too. The component's height decides the style of the knobs and the graph's share of the
 * room.
 */
#include "modulation/views/ADSR_ControlUI.h"

#include "modulation/views/GraphPainting.h"

namespace spinroll
{
namespace
{
constexpr int lowestForKnobs = 111;
constexpr float gap = 4.0f;
} // namespace

ADSR_ControlUI::ADSR_ControlUI (ADSRMod* envelopeToShow)
{
    setName ("Envelope");
    setRepaintsOnMouseActivity (true);
    addAndMakeVisible (graph);

    for (auto* knob : getKnobs())
        addAndMakeVisible (knob);

    setADSR (envelopeToShow);
    setSize (150, 200);
}

void ADSR_ControlUI::setADSR (ADSRMod* envelopeToShow)
{
    envelope = envelopeToShow;
    graph.setADSR (envelope);

    attack.setMidiParam (envelope != nullptr ? &envelope->getAttackParam() : nullptr);
    decay.setMidiParam (envelope != nullptr ? &envelope->getDecayParam() : nullptr);
    sustain.setMidiParam (envelope != nullptr ? &envelope->getSustainParam() : nullptr);
    release.setMidiParam (envelope != nullptr ? &envelope->getReleaseParam() : nullptr);

    // Asks the envelope's listeners to catch up with its present state; the message arrives later,
    // on the message thread.
    if (envelope != nullptr)
        envelope->sendChangeMessage();
}

void ADSR_ControlUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (auto* knob : { &decay, &sustain })
        knob->setEnabled (envelope != nullptr && envelope->isDecayEnabled());

    repaint();
}

void ADSR_ControlUI::resized()
{
    // From a height of 111 the knobs are rotary and the graph takes 60 percent; below that it
    // takes 80 percent.
    const auto isTall = getHeight() >= lowestForKnobs;
    auto area = getLocalBounds().toFloat();
    graph.setBounds (truncated (0.0f, 0.0f, area.getWidth(), area.getHeight() * (isTall ? 0.6f : 0.8f)));

    area = area.withTrimmedTop (static_cast<float> (graph.getBottom())).reduced (0.0f, gap);
    // Adding one gap to the width makes up for the last knob having none after it: a width of 150
    // gives a pitch of 38.5 and knobs of 34.5, the last of which ends at 150.
    const auto pitch = (area.getWidth() + gap) / static_cast<float> (getKnobs().size());
    auto x = 0.0f;

    for (auto* knob : getKnobs())
    {
        knob->setForceRotary (isTall);
        knob->setBounds (truncated (x, area.getY(), pitch - gap, area.getHeight()));
        x += pitch;
    }
}
} // namespace spinroll
