/*
 * Lays out a live spectrum over four gain knobs, each bound to one of the equaliser's parameters.
 * The knobs and the spectrum work on the processor directly, so the editor itself only paints and
 * places them.
 */
#include "effect_ui/MultiBandEQ_UI.h"

#include "effects/tone/MultiBandEQProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr float spectrumShare = 0.55f;
} // namespace

MultiBandEQ_UI::MultiBandEQ_UI (MultiBandEQProcessor& eqToShow)
    : eq (eqToShow),
      hiKnob (&eqToShow.param (MultiBandEQProcessor::hi)),
      midKnob (&eqToShow.param (MultiBandEQProcessor::mid)),
      midHiKnob (&eqToShow.param (MultiBandEQProcessor::midHi)),
      lowKnob (&eqToShow.param (MultiBandEQProcessor::low)),
      spectrum (eqToShow.getAnalyser().createFFTGraph())
{
    setName ("MultiBand EQ");
    setFocusContainerType (FocusContainerType::focusContainer);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    addAndMakeVisible (*spectrum);

    for (auto* knob : { &lowKnob, &midKnob, &midHiKnob, &hiKnob })
        addAndMakeVisible (knob);

    // setSize() calls resized() at once, which uses the spectrum, so the children have to exist by
    // now.
    setSize (450, 250);
}

MultiBandEQ_UI::~MultiBandEQ_UI() = default;

void MultiBandEQ_UI::paint (juce::Graphics& g)
{
    refreshColors();
    paintShine (g, spectrum.get());
}

void MultiBandEQ_UI::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 450 by 250 the spectrum is 137 high, the knobs get the other 113, and each is 112 wide.
    spectrum->setBounds (0, 0, w, (int) (spectrumShare * (float) h));

    const auto top = spectrum->getBottom(), quarter = w / 4, rest = std::max (0, h - top);
    int x = 0;

    for (auto* knob : { &lowKnob, &midKnob, &midHiKnob, &hiKnob })
    {
        knob->setBounds (x, top, quarter, rest);
        x += quarter;
    }
}

juce::Component* MultiBandEQProcessor::createNativeUI()
{
    // The caller owns the editor, as OverdriveUI does when it holds one in a unique_ptr.
    return new MultiBandEQ_UI (*this);
}

} // namespace spinroll
