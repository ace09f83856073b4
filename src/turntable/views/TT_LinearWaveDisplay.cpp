#include "turntable/views/TT_LinearWaveDisplay.h"

#include "effects_host/views/EffectsRack.h"
#include "sampler/views/CueControl.h"
#include "sampler/views/PadsContainer.h"
#include "turntable/Turntable.h"
#include "turntable/TurntableEffectsHost.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
std::unique_ptr<juce::DrawableButton> makePanelButton (const char* name, const char* tooltip, Icon icon,
                                                       juce::Colour colour)
{
    juce::DrawablePath off;
    off.setPath (getIconPath (icon));
    off.setFill (colour.withAlpha (0.3f));
    off.setStrokeFill (colour);
    off.setStrokeThickness (1.2f);

    auto on = off;
    on.setFill (colour);

    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    button->setImages (&off, nullptr, nullptr, nullptr, &on);
    button->setTooltip (tooltip);
    return button;
}

bool isLocalItem (const juce::String& description)
{
    return description == "File Tree" || description == "track" || juce::File::isAbsolutePath (description);
}
} // namespace

TT_LinearWaveDisplay::TT_LinearWaveDisplay (Turntable& deckToShow) : deck (deckToShow), scratcher (&deckToShow)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
    addChildComponent (upperMiniView);
    addAndMakeVisible (miniView);

    const auto colour = findColour (Palette::text);
    miniView.addView (makePanelButton ("play", "Samplers\nView the samplers on this turntable", Icon::playIcon, colour),
                      std::make_unique<PadsContainer> (deck.getSamplers(), 1));
    miniView.addView (
        makePanelButton ("fx", "FX Rack\nLaunch the effects rack for this turntable", Icon::boltIcon, colour),
        std::make_unique<EffectsRack> (deck.getEffectsHost()));
    miniView.addView (
        makePanelButton ("cues", "Cues\nSet cue points for samplers and live thruput", Icon::cueIcon, colour),
        std::make_unique<CueControl> (deck.getFocusedSampler()));
    miniView.togglePanel (0);
    setSize (100, 100);
}

void TT_LinearWaveDisplay::resized()
{
    const auto halfHeight = getHeight() / 2;
    upperMiniView.setBounds (4, 4, 220, std::max (0, halfHeight - 8));
    miniView.setBounds (4, halfHeight + 4, 266, std::max (0, halfHeight - 8));

    const auto width = isWide() ? getWidth() : getWidth() / 2;
    const auto height = isWide() ? halfHeight : getHeight();
    half = width > 0 && height > 0 ? juce::Image (juce::Image::RGB, width, height, true) : juce::Image();
}

void TT_LinearWaveDisplay::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::backgroundDark));

    if (! deck.hasPlayHead())
    {
        g.setColour (findColour (Palette::text));
        g.drawText ("Play-head not set by host. Please restart plugin", getLocalBounds(), juce::Justification::centred);
        return;
    }

    if (half.isNull())
        return;

    {
        juce::Graphics canvas (half);
        const auto area = half.getBounds().toFloat();
        buildMetersGraphic (canvas, area);
        buildWaveGraphic (canvas, area, deck.updateArray (half.getWidth(), zoom));
    }

    const auto centre = getLocalBounds().toFloat().getCentre();
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (half, 0, 0);
    g.drawImageTransformed (
        half, isWide() ? juce::AffineTransform::verticalFlip ((float) getHeight() - 1.0f)
                       : juce::AffineTransform::rotation (juce::MathConstants<float>::pi, centre.x, centre.y));

    if (dragIsHovering)
    {
        g.setColour (findColour (Palette::accent));
        g.drawRect (getLocalBounds().reduced (2), 2);
    }

    paintShine (g, this, Shine::linearWash);
    paintFocusOutline (g, *this);
}

void TT_LinearWaveDisplay::buildMetersGraphic (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto lighter = findColour (Palette::backgroundDark).withBrightness (0.15f);
    const auto darker = lighter.withBrightness (0.05f);
    const auto measureWidth = area.getWidth() / zoom;

    // Each measure darkens from its line to the next.
    for (auto x = -deck.getHostPhase() * measureWidth; x < area.getRight(); x += measureWidth)
    {
        g.setGradientFill (juce::ColourGradient::horizontal (lighter, x, darker, x + measureWidth));
        g.fillRect (area.withX (x).withWidth (measureWidth).getSmallestIntegerContainer());
    }
}

void TT_LinearWaveDisplay::buildWaveGraphic (juce::Graphics& g, juce::Rectangle<float> area,
                                             std::span<const float> levels) const
{
    const auto base = findColour (Palette::panelLight);
    const auto width = area.getWidth(), height = area.getHeight();
    auto fill = juce::ColourGradient::horizontal (juce::Colours::black, juce::Colours::black, area);
    juce::Path outline;
    outline.startNewSubPath (0.0f, height);
    auto level = 0.0f;

    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto x = (float) i;

        if (i % 2 == 0)
            fill.addColour (x / width, base.withSaturation (0.3f + 0.2f * level)
                                           .withBrightness (0.05f + 0.5f * level)
                                           .withRotatedHue ((1.0f - level) * 0.1f)
                                           .withMultipliedBrightness (1.0f - std::abs (2.0f * x / width - 1.0f)));

        if (std::isfinite (levels[i]))
        {
            level = levels[i];
            outline.lineTo (x, height - level * height);
        }
    }

    outline.lineTo (width, height);
    g.setGradientFill (fill);
    g.fillPath (outline);
    g.setGradientFill ({ base.withBrightness (0.7f), area.getCentre(), base.withBrightness (0.15f), {}, true });
    g.strokePath (outline, juce::PathStrokeType (1.5f));
    paintSpeedBar (g, area);

    auto baseline = juce::ColourGradient::vertical (base.withAlpha (0.0f), base.withAlpha (0.0f), area);
    baseline.addColour (0.99, base.withBrightness (0.5f + 0.5f * level));
    g.setGradientFill (baseline);
    g.fillPath (outline);
    paintSlicerWindow (g, area);
}

void TT_LinearWaveDisplay::paintSpeedBar (juce::Graphics& g, juce::Rectangle<float> area) const
{
    constexpr float pixelsPerSpeed = 25.0f;
    const auto length = deck.getLastSpeed() * pixelsPerSpeed;
    const auto middle = area.getCentreX();
    const auto colour =
        juce::Colours::yellowgreen.withRotatedHue (length / 200.0f + deck.getHostPhase() * 0.1f).withAlpha (0.4f);

    g.setGradientFill (juce::ColourGradient::horizontal (colour.withAlpha (0.0f), middle + length, colour, middle));
    g.fillRect (area.withX (std::min (middle, middle + length)).withWidth (std::abs (length)));
}

void TT_LinearWaveDisplay::paintSlicerWindow (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (deck.getSliceLength() <= 0.0)
        return;

    const auto measureWidth = area.getWidth() / zoom;
    const auto measuresIn = (float) (deck.getSlicePosition() / deck.shared->getMeasureLengthSamples());
    g.setColour (findColour (Palette::accent).withAlpha (0.35f));
    g.fillRect (area.getCentreX() - measuresIn * measureWidth, 2.0f,
                deck.valueOf (DeckParam::sliceLength) * measureWidth, area.getHeight());
}

void TT_LinearWaveDisplay::mouseDown (const juce::MouseEvent&)
{
    scratcher.startScratching (0.0f);
    deck.focus();
}

void TT_LinearWaveDisplay::mouseDrag (const juce::MouseEvent& event)
{
    scratcher.adjustMouseDistance ((float) (event.getDistanceFromDragStartX() - event.getDistanceFromDragStartY()));
}

void TT_LinearWaveDisplay::mouseUp (const juce::MouseEvent&)
{
    scratcher.stopScratching();
}

void TT_LinearWaveDisplay::setDragHover (bool isHovering)
{
    dragIsHovering = isHovering;
    repaint();
}

bool TT_LinearWaveDisplay::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return isLocalItem (description) || juce::URL::isProbablyAWebsiteURL (description);
}

void TT_LinearWaveDisplay::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();

    if (! isLocalItem (description) && juce::URL::isProbablyAWebsiteURL (description))
        deck.downloadFile (juce::URL (description));

    setDragHover (false);
}

void TT_LinearWaveDisplay::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.size() == 1 && juce::File (files[0]).isDirectory())
        deck.scanDirectory (juce::File (files[0]));
}
} // namespace spinroll
