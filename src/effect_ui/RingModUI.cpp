/*
 * Draws a ring modulator's output as a slowly turning trail and lays out the controls around it.
 * For each frame refreshGraph() lets the random look drift, winds the queued samples into a path,
 * moves and dims the old trail, strokes the path over it and swaps the images. Angle, colour and
 * last point carry over between frames, so the order of these steps matters. In the editor, three
 * buttons stand for the enabling parameters of the member effects, and refreshUI() brings buttons
 * and sliders back in line with the parameters.
 */
#include "effect_ui/RingModUI.h"

#include "core/MySharedData.h"
#include "effects/modulated/RingModProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using P = RingModProcessor::Param;

constexpr int edgeStrip = 13;
constexpr int carrierRow = 20;
constexpr int buttonHeight = 20;
// With fewer samples than this a frame adds no line, but the old trail still moves and fades.
constexpr int fewestSamplesToDraw = 10;
constexpr float pointsPerFrame = 150.0f;
} // namespace

//==============================================================================
CircleScope::CircleScope (RingModProcessor& processor)
    : XY_Graph (&processor, P::freq, P::dryWet), queue (processor.getScopeQueue())
{
    setOpaque (true);
}

void CircleScope::paint (juce::Graphics& g)
{
    // The trail is translucent, and an opaque view must cover its bounds.
    refreshColors();
    g.fillAll (findColour (Palette::backgroundDark));
}

// Moves each part of the look by a small random step within its limits. While the transport plays,
// this happens only when getCurrentBeat() is 1; while it is stopped, it happens on every call.
void CircleScope::drift (float y)
{
    const auto& transport = shared->getTransport();

    if (transport.isPlaying() && transport.getCurrentBeat() != 1)
        return;

    // A draw of 0.5 leaves the value as it is, and a draw of 0 adds 0.005.
    fade = juce::jlimit (0.6f, 0.9f, fade + (0.5f - nextRandom()) * 0.01f);
    hueDrift = juce::jlimit (-0.025f, 0.025f, hueDrift + (0.5f - nextRandom()) * 0.015f);
    // The height of the handle biases the walk: with a draw of 0.5, y = 1 adds 0.0125 and y = 0
    // takes away as much.
    saturation = juce::jlimit (0.0f, 1.0f, saturation + ((y - 0.5f) * 0.25f + 0.5f - nextRandom()) * 0.1f);
    // The limits are uneven, so the trail can grow by up to 10 per cent a frame but shrink by no
    // more than 2.
    scaleDrift = juce::jlimit (-0.02f, 0.1f, scaleDrift + 0.005f - 0.01f * nextRandom());
    rotationDrift = juce::jlimit (-0.04f, 0.04f, rotationDrift + 0.005f - 0.01f * nextRandom());
}

void CircleScope::stepAngle()
{
    // With the angle at rest, the samples would fall on one straight line through the centre. A
    // step of 0.0001 becomes -0.001, while larger ones are held within 0.005 either way.
    const float step = angularStep + 0.0005f - 0.001f * nextRandom();

    // A step that has all but stopped is kicked the other way.
    angularStep = std::abs (step) <= 0.0001f ? -10.0f * step : juce::jlimit (-0.005f, 0.005f, step);
}

// Treats each sample as a signed distance from the centre and turns the angle a little for each
// point. It advances phase and lastPoint, and reads the transform that the last fadeTrail() left
// behind.
juce::Path CircleScope::windSamples (int numSamples, juce::Point<float> size)
{
    juce::Path path;
    // Longer frames are thinned out: 600 samples give a step of 4 and 150 points, while 90 samples
    // are all used.
    const float step = std::max (static_cast<float> (numSamples) / pointsPerFrame, 1.0f);
    // A sample of 1 reaches halfway from the centre to the nearer edges.
    const float radius = std::min (size.y / 4.0f, size.x / 4.0f);
    const auto centre = size / 2.0f;

    for (float s = 0.0f; s < static_cast<float> (numSamples); s += step)
    {
        const auto index = static_cast<size_t> (s);
        const float value = index < samples.size() ? samples[index] : 0.0f;
        // The angle moves once per point and not per sample, so a long frame turns no further than
        // one of 150 samples.
        phase += angularStep;

        const juce::Point p (centre.x + radius * value * std::cos (phase),
                             centre.y + radius * value * std::sin (phase));
        const auto q = p.transformedBy (transform);
        // The first point takes the full transform, the middle one half of it and the last almost
        // none, so the line eases from the moved trail back to its true place.
        const auto point = p + (q - p) * (1.0f - s / static_cast<float> (numSamples));

        if (s == 0.0f)
            path.startNewSubPath (point);
        else
            path.lineTo (point);

        lastPoint = point;
    }

    return path;
}

// Dims the back image and draws the current image over it, turned and scaled about the centre.
// Because each frame is built on the one before, small changes add up to a spiral.
void CircleScope::fadeTrail (juce::Point<float> size)
{
    auto& destination = getBackImage();
    destination.multiplyAllAlphas (fade);

    const auto centre = size / 2.0f;
    // At its limit of 0.04 the drift turns the trail by 3.6 degrees a frame.
    transform =
        juce::AffineTransform::rotation (rotationDrift * juce::MathConstants<float>::halfPi, centre.x, centre.y)
            .followedBy (juce::AffineTransform::scale (1.0f + scaleDrift, 1.0f + scaleDrift, centre.x, centre.y));

    juce::Graphics g (destination);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (getImage(), transform);
}

void CircleScope::refreshGraph()
{
    const auto* x = getXParam();
    const auto* y = getYParam();
    const float across = x != nullptr ? x->getValue() : 0.0f;
    const float up = y != nullptr ? y->getValue() : 0.0f;
    // The path is drawn into the image, so it is measured in the image's pixels and not in the
    // component's size.
    const juce::Point size (static_cast<float> (getImage().getWidth()), static_cast<float> (getImage().getHeight()));

    drift (up);
    // The hue change adds up over the frames and grows with the horizontal parameter: at 0 the hue
    // stands still, and at 1 with the largest drift it goes round in 40 frames.
    colour = colour.withRotatedHue (across * hueDrift).withSaturation (saturation).withAlpha (1.0f);
    stepAngle();

    const int numSamples = queue->readFrom (samples.data(), std::min (queue->getNumReady(), bufferSize));
    // windSamples() overwrites lastPoint, so the old one is kept here as the start of the
    // gradient.
    const auto previousPoint = lastPoint;
    const auto path = numSamples >= fewestSamplesToDraw ? windSamples (numSamples, size) : juce::Path();

    // This has to come before the strokes, or the old image would be drawn over the new line.
    fadeTrail (size);

    // Skips an empty path, and also a flat one, such as silence, where every point falls on the
    // centre.
    if (const auto bounds = path.getBounds(); bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        juce::Graphics g (getBackImage());
        g.setGradientFill ({ colour.withMultipliedAlpha (fade), previousPoint, colour, lastPoint, true });
        g.strokePath (path, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setGradientFill (
            { juce::Colours::transparentBlack, size / 2.0f, colour.withRotatedHue (0.2f), size / 4.0f, true });
        g.strokePath (path, juce::PathStrokeType (1.2f));
    }

    swapImages();
}

//==============================================================================
RingModUI::RingModUI (RingModProcessor& ringMod)
    : EffectEditor (ringMod),
      processor (ringMod),
      waveGraph (ringMod.getCarrier().getWaveGenerator()),
      scope (ringMod),
      members { { { P::flangerEnable, { P::flangerMix, P::flangerFreq, P::flangerFeedback }, &flangerButton },
                  { P::chorusEnable, { P::chorusMix, P::chorusFreq, P::chorusDepth }, &chorusButton },
                  { P::stereoEnable, { P::stereoMix, P::stereoWidth }, &stereoButton } } }
{
    addChildren ({ &waveGraph, &scope });
    waveGraph.linkXY (&ringMod.param (P::freq), &ringMod.param (P::dryWet));

    const std::array<std::pair<juce::Colour, juce::Colour>, 3> colours {
        { { juce::Colour (0xff8b0000), juce::Colours::red },
          { juce::Colour (0xff006400), juce::Colour (0xff008000) },
          { juce::Colour (0xff00008b), juce::Colours::blue } }
    };

    // The colours are matched to the members by position, so both lists must keep the same order.
    for (size_t i = 0; i < members.size(); ++i)
    {
        auto& member = members[i];
        auto& button = *member.button;
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setClickingTogglesState (true);
        button.setColour (juce::TextButton::buttonColourId, colours[i].first);
        // The fill is the same in both states; the lighter text is what marks a button as on.
        button.setColour (juce::TextButton::buttonOnColourId, colours[i].first);
        button.setColour (juce::TextButton::textColourOnId, colours[i].second.withLightness (0.75f));
        // The callback keeps a reference to the member, so the elements of members must not move
        // while the buttons exist.
        button.onClick = [this, &member]
        {
            const bool isOn = member.button->getToggleState();
            processor.param (member.enableParam).setParamValue (isOn ? 1.0f : 0.0f);
            enableMemberSliders (member, isOn);
        };
        addAndMakeVisible (button);
    }

    // Relies on the parameters from flangerMix to stereoMax having consecutive indices.
    for (int index = P::flangerMix; index <= P::stereoMax; ++index)
        slider (index).setForceRotary (true);

    for (const auto& [index, label] : { std::pair { P::flangerMix, "Mix" },
                                        { P::flangerFreq, "Freq" },
                                        { P::flangerFeedback, "Feedback" },
                                        { P::chorusMix, "Mix" },
                                        { P::chorusFreq, "Freq" },
                                        { P::chorusDepth, "Depth" },
                                        { P::stereoMix, "Mix" },
                                        { P::stereoWidth, "Width" },
                                        { P::stereoMin, "Min" },
                                        { P::stereoMax, "Max" } })
        relabel (index, label);

    slider (P::stereoMin).setVisible (false);
    slider (P::stereoMax).setVisible (false);

    listenTo (processor);
    listenTo (*processor.getCarrier().getWaveGenerator());

    for (const auto& member : members)
        listenTo (processor.param (member.enableParam));

    refreshUI();
    setNaturalSize (620, 400, Layouts::fullAndCompact);
}

// enableParam must be the enabling parameter of one of the members; the assertion checks this in
// debug builds.
juce::TextButton& RingModUI::getMemberButton (int enableParam)
{
    const auto* member = std::ranges::find (members, enableParam, &Member::enableParam);
    jassert (member != members.end());
    return *member->button;
}

void RingModUI::enableMemberSliders (const Member& member, bool shouldBeEnabled)
{
    for (const int index : member.sliders)
        slider (index).setEnabled (shouldBeEnabled);
}

void RingModUI::refreshUI()
{
    waveGraph.refreshUI();

    for (const auto& member : members)
    {
        const bool isOn = processor.param (member.enableParam).isOn();
        // Without notification the button's onClick does not run, so a refresh never writes the
        // parameter back.
        member.button->setToggleState (isOn, juce::dontSendNotification);
        enableMemberSliders (member, isOn);
    }
}

void RingModUI::resized()
{
    if (isCompact())
    {
        fillWith (scope);
        // The other controls keep their old bounds in the compact layout, so the scope has to
        // cover them.
        scope.toFront (false);
        return;
    }

    layOutFull();
}

// At 620 by 400 the scope ends at 426 and the right side starts at 430. The wave graph takes its
// top 100 pixels, the carrier sliders two rows down to 142, and the member buttons stand at 150
// with their knobs from 170 to the bottom.
void RingModUI::layOutFull()
{
    const int w = getWidth(), h = getHeight();

    slider (P::dryWet).setBounds (0, 0, edgeStrip, h - edgeStrip);
    scope.setBounds (edgeStrip, 0, 2 * w / 3, h - edgeStrip);
    slider (P::freq).setBounds (edgeStrip, h - edgeStrip, scope.getWidth(), edgeStrip);

    const int right = scope.getRight() + 4;
    waveGraph.setBounds (right, 0, w - right, h / 4);

    // The 8 pixels are the gap of 4 after the scope and another 4 at the right edge, which makes
    // each half 93 wide in that example.
    const float half = static_cast<float> (w - scope.getRight() - 8) * 0.5f;
    const int carrierWidth = static_cast<int> (half);
    const int y1 = waveGraph.getBottom();
    place (slider (P::skew), right, y1, carrierWidth, carrierRow);
    place (slider (P::phase), right + half, y1, carrierWidth, carrierRow);
    place (slider (P::tone), right, y1 + carrierRow + 2, carrierWidth, carrierRow);
    place (slider (P::toneDepth), right + half, y1 + carrierRow + 2, carrierWidth, carrierRow);

    const float third = static_cast<float> (w - right) / 3.0f;
    const int columnWidth = static_cast<int> (third);
    const int buttonY = slider (P::toneDepth).getBottom() + 8;
    const int rowsTop = buttonY + buttonHeight;
    const float row = static_cast<float> (h - rowsTop) / 3.0f;

    for (size_t column = 0; column < members.size(); ++column)
    {
        const auto x = right + third * static_cast<float> (column);
        const auto& member = members[column];
        place (*member.button, x, buttonY, columnWidth, buttonHeight);

        for (size_t k = 0; k < member.sliders.size(); ++k)
        {
            // The stereoiser's width takes the two lower rows.
            const bool isLast = k + 1 == member.sliders.size() && member.sliders.size() < 3;
            place (slider (member.sliders[k]), x, rowsTop + row * static_cast<float> (k), columnWidth,
                   isLast ? 2.0f * row : row);
        }
    }

    // The member buttons take the place of the three enabling sliders, so these get empty bounds,
    // as do the hidden minimum and maximum.
    for (const int index :
         { P::enabledAlias, P::flangerEnable, P::chorusEnable, P::stereoEnable, P::stereoMin, P::stereoMax })
        slider (index).setBounds ({});
}

juce::Component* RingModProcessor::createNativeUI()
{
    return new RingModUI (*this);
}
} // namespace spinroll
