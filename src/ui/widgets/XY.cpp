/*
 * Turns a position on the pad into the values of two parameters, and paints a glow and a ring
 * where those values lie. The sliders hold the links: linkXY() gives each its parameter, and
 * painting and mouse handling read it back from there, so pad and sliders work on the same pair. A
 * change message from the reference leads to refreshUI(), which links the chain's parameters or
 * the pad's own. Presses and drags both end in setXY().
 */
#include "ui/widgets/XY.h"

#include "effects_host/EffectsHost.h"
#include "effects_host/EffectsReferencer.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
/** The room that the left slider takes from the pad's travel. */
constexpr float leftMargin = 20.0f;

juce::ColourGradient makeGlow (juce::Colour colour, juce::Point<float> centre, float centreAlpha,
                               juce::Point<float> edge, float edgeAlpha, double stop, float stopAlpha)
{
    juce::ColourGradient glow (colour.withAlpha (centreAlpha), centre, colour.withAlpha (edgeAlpha), edge, true);
    glow.addColour (stop, colour.withAlpha (stopAlpha));
    return glow;
}
} // namespace

XY::XY()
{
    setInterceptsMouseClicks (true, false);
    setRepaintsOnMouseActivity (true);
    addAndMakeVisible (xSlider);
    addAndMakeVisible (ySlider);
}

XY::~XY()
{
    if (fxRef != nullptr)
        fxRef->removeChangeListener (this);
}

void XY::setFXRef (EffectsReferencer* reference)
{
    // The old reference is left before the pointer is replaced, since the assignment may release
    // the last hold on it.
    if (fxRef != nullptr)
        fxRef->removeChangeListener (this);

    fxRef = reference;

    if (fxRef != nullptr)
        fxRef->addChangeListener (this);

    refreshUI();
}

void XY::refreshUI()
{
    auto* chain = fxRef != nullptr ? fxRef->getEffectsHost() : nullptr;
    xSlider.setLinkArray (chain);
    ySlider.setLinkArray (chain);

    if (chain == nullptr)
    {
        // Without this the sliders would keep the parameters of the chain that was linked before.
        linkXY (nullptr, nullptr);
        return;
    }

    setName (chain->getName());
    linkXY (chain->getMidiParam (0), chain->getMidiParam (1));
}

void XY::linkXY (MidiParam* x, MidiParam* y)
{
    xSlider.setMidiParam (x != nullptr ? x : &ownX);
    ySlider.setMidiParam (y != nullptr ? y : &ownY);
    repaint();
}

void XY::setXY (float x, float y)
{
    if (getXParam() == nullptr || getYParam() == nullptr || getLocalBounds().isEmpty())
        return;

    const auto [w, h] = getSizeOf (*this);
    getXParam()->updateValue (juce::jlimit (0.0f, 1.0f, (x - leftMargin) / w), true);
    // Pixels count downwards and values upwards: y = 50 on a pad 200 high gives 0.75. A drag can
    // leave the pad, hence the clamp to 0 and 1.
    getYParam()->updateValue (juce::jlimit (0.0f, 1.0f, 1.0f - y / h), true);
    repaint();
}

void XY::mouseDown (const juce::MouseEvent& e)
{
    setXY (e.position.x, e.position.y);
    touched = 1;
    fadeSliders (0.0f, 1000);
}

void XY::mouseDrag (const juce::MouseEvent& e)
{
    setXY (e.position.x, e.position.y);
}

void XY::mouseUp (const juce::MouseEvent&)
{
    touched = 0;
    fadeSliders (1.0f, 2000);
}

void XY::paint (juce::Graphics& g)
{
    if (getXParam() == nullptr || getYParam() == nullptr)
        return;

    const auto area = getLocalBounds().toFloat();
    const auto x = getXParam()->getValue(), y = getYParam()->getValue();
    const auto handle = area.getRelativePoint (x, 1.0f - y);
    // The handle mirrored through the centre: values of 0.2 and 0.7 put the handle at 0.2 across
    // and 0.3 down, and this point at 0.8 and 0.7.
    const auto opposite = area.getRelativePoint (1.0f - x, y);
    // 0 in the middle and 1 at either side, so x = 0.75 gives 0.5, a colour halfway between the
    // two hues.
    const auto offCentre = std::abs (x - 0.5f) * 2.0f;
    const auto atEdge = findColour (Palette::text).withRotatedHue (0.1f);
    const auto colour = findColour (Palette::text).withRotatedHue (-0.05f).interpolatedWith (atEdge, offCentre);
    constexpr float third = 1.0f / 3.0f;

    g.setGradientFill (makeGlow (colour, handle, 0.2f, area.getRelativePoint (2.0f * third, third), 0.0f, 0.1, 0.5f));
    g.fillAll();
    g.setGradientFill (makeGlow (colour, opposite, 0.3f, area.getCentre(), 0.1f, 0.1, 0.6f));
    g.drawRect (area.reduced (2.0f), 3.0f);
    g.setGradientFill (makeGlow (atEdge.interpolatedWith (colour, offCentre), opposite, 0.1f,
                                 area.getRelativePoint (third, 2.0f * third), 0.0f, 0.2, 0.0f));
    g.fillAll();

    g.setColour (findColour (Palette::accent));
    g.drawEllipse (juce::Rectangle (10.0f, 10.0f).withCentre (handle), 1.0f);
    g.setColour (findColour (Palette::panelLight));
    g.drawRect (area);
}

void XY::resized()
{
    // A running fade carries the bounds that it started with and would go on putting the sliders
    // back there, so it is ended before they are placed.
    animator.cancelAllAnimations (true);
    ySlider.setBounds (5, 5, 10, getHeight() - 15);
    xSlider.setBounds (15, getHeight() - 15, getWidth() - 20, 10);
}

void XY::fadeSliders (float alpha, int milliseconds)
{
    // The target bounds are the present ones, so only the opacity moves.
    for (auto* slider : { &xSlider, &ySlider })
        animator.animateComponent (slider, slider->getBounds(), alpha, milliseconds, false, 1.0, 1.0);
}
} // namespace spinroll
