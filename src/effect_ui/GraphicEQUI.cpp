/*
 * Shows the bands as bars under a spectrum and edits them by pointer position. The bars ignore the
 * mouse themselves; the editor listens to its own events and those of its children, and
 * handleMouse() turns a position into a band and a value. The slider array follows the order of
 * the parameters, so resized() and handleMouse() both skip the same leading entries.
 */
#include "effect_ui/GraphicEQUI.h"

#include "effect_ui/graphs/FFTGraphView.h"
#include "effects/tone/GraphicEQProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int margin = 4;
constexpr int smallestBar = 10;
} // namespace

GraphicEQUI::EQSlider::EQSlider (MidiParam* band) : QM_Slider (band)
{
    hideLabels();
}

void GraphicEQUI::EQSlider::paint (juce::Graphics& g)
{
    const auto [w, h] = getSizeOf (*this);
    const auto* band = getMidiParam();

    if (w < smallestBar || h < smallestBar || band == nullptr)
        return;

    hideLabels();
    const auto value = std::clamp (band->getValue(), 0.0f, 1.0f);
    // The upper limit keeps a band at zero visible as a line at the bottom.
    const auto top = std::clamp ((1.0f - value) * h, 0.0f, h - 2.0f);
    const auto* row = getParentComponent();
    const auto place = row != nullptr && row->getWidth() > 0 ? (float) getX() / (float) row->getWidth() : 0.0f;
    const auto colour = findColour (Palette::highlight)
                            .withBrightness (0.5f + 0.5f * value)
                            .withRotatedHue (0.1f * value + 0.15f * place);

    const juce::Rectangle<float> bar (1.0f, top, w - 2.0f, h - top - 1.0f);
    g.setColour (colour.withAlpha (0.15f));
    g.fillRect (bar);
    g.setColour (colour.withSaturation (0.5f).withAlpha (0.7f));
    g.drawRect (bar, 1.0f);
}

GraphicEQUI::GraphicEQUI (GraphicEQProcessor& eqToShow) : eq (eqToShow)
{
    // The parameters before firstBandIndex get a slider too, which keeps the indices aligned, but
    // resized() gives them no bounds.
    for (auto* parameter : eq.getParams())
    {
        auto* bar = sliders.add (std::make_unique<EQSlider> (parameter));
        bar->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        addAndMakeVisible (bar);
    }

    spectrum.reset (eq.getAnalyser().createFFTGraph());

    if (auto* view = dynamic_cast<FFTGraphView*> (spectrum.get()))
        view->setFadeMultiple (0.0f);

    addAndMakeVisible (*spectrum);

    removeMouseListener (this);
    // The true extends the listening to nested children; without it, presses on the bars or the
    // spectrum, which cover most of the editor, wouldn't arrive here.
    addMouseListener (this, true);
    setSize (450, 150);
}

GraphicEQUI::~GraphicEQUI()
{
    removeMouseListener (this);

    while (! sliders.isEmpty())
        sliders.removeLast();
}

void GraphicEQUI::handleMouse (const juce::MouseEvent& event)
{
    const auto numBands = getNumBands();

    if (numBands == 0 || getWidth() <= 2 * margin || getHeight() <= 0)
        return;

    const auto position = event.getEventRelativeTo (this).position;
    // With a width of 450 and ten bands, x = 225 gives 221 / 442 * 10 = band 5. A drag past either
    // side is clamped to the outermost band below.
    const auto band = (int) ((position.x - (float) margin) / (float) (getWidth() - 2 * margin) * (float) numBands);
    const auto value = std::clamp (1.0f - position.y / (float) getHeight(), 0.0f, 1.0f);

    if (auto* parameter = sliders[firstBandIndex + std::clamp (band, 0, numBands - 1)]->getMidiParam())
        parameter->updateValue (value, true);
}

void GraphicEQUI::paint (juce::Graphics& g)
{
    refreshColors();
    paintBevelledPanel (g, getLocalBounds().toFloat(), findColour (Palette::backgroundDark));
}

void GraphicEQUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    spectrum->setBounds (margin, margin, std::max (0, w - 2 * margin), std::max (0, h - 2 * margin));

    if (const auto numBands = getNumBands(); numBands > 0)
    {
        // The step stays fractional so that rounding doesn't add up: at 44.2 pixels, bar 9 starts
        // at 401, not at 400.
        const auto step = (float) (w - 2 * margin) / (float) numBands;

        for (int k = 0; k < numBands; ++k)
            sliders[firstBandIndex + k]->setBounds ((int) ((float) margin + (float) k * step), margin,
                                                    std::max (0, (int) step), std::max (0, h - 2 * margin));
    }
}

juce::Component* GraphicEQProcessor::createNativeUI()
{
    return new GraphicEQUI (*this);
}

} // namespace spinroll
