/*
 * Gives the modulation views a common look and common behaviour. paintTile() combines a kind's
 * label with the trace of recent output, and setOutlinedIcons() builds a button's two states with
 * makeOutlinedIcon(). showAtOnce() and fadeAway() work as a pair on the small buttons, the first
 * undoing what the second has started.
 */
#include "modulation/views/ModViewHelpers.h"

#include "ui/style/Palette.h"

namespace spinroll::modViews
{
juce::String getKindLabel (ModType kind)
{
    // Indexed by the number of the kind, so the order must match ModType. A number outside the
    // table gives an empty label.
    constexpr std::array labels { "", "LFO", "ENV", "ADSR", "SEQ", "META", "CURVE", "MIDI" };

    const auto index = static_cast<size_t> (kind);
    return index < labels.size() ? labels[index] : "";
}

// Works in two steps: a modulator with a kind becomes an empty one, and only an empty one is
// removed. A fixed or unlisted one is left alone.
void clearOrRemove (InternalPlugin& processor, AutoMod& mod)
{
    const auto index = processor.indexOfMod (&mod);

    if (index < 0 || mod.isFixed())
        return;

    if (mod.getType() != ModType::none)
        processor.setMod (index, ModType::none);
    else
        processor.removeMod (index);
}

void paintTrace (juce::Graphics& g, std::span<const float> values, juce::Rectangle<int> area, juce::Colour colour)
{
    // A single value has no width to scale.
    if (values.size() < 2 || area.isEmpty())
        return;

    juce::Path trace;
    // These two empty subpaths stretch the bounds to the full range of -1 to 1, so a quiet signal
    // is not blown up to fill the area. Values are negated because y grows downwards: in an area
    // 20 high, 0 lies at 10 and 0.5 at 5.
    trace.startNewSubPath (0.0f, 1.0f);
    trace.startNewSubPath (0.0f, -1.0f);
    trace.startNewSubPath (0.0f, -values.front());

    for (size_t i = 1; i < values.size(); ++i)
        trace.lineTo (static_cast<float> (i), -values[i]);

    trace.applyTransform (trace.getTransformToScaleToFit (area.toFloat(), false));
    g.setColour (colour);
    g.strokePath (trace, juce::PathStrokeType (1.33f));
}

void paintTile (juce::Graphics& g, const juce::Component& tile, AutoMod& mod, bool isHighlighted, bool withTrace)
{
    const auto width = tile.getWidth(), height = tile.getHeight();

    if (width < 40 || height < 15)
        return;

    auto fill =
        mod.getColour().withBrightness (isHighlighted ? 0.4f : 0.2f).withSaturation (isHighlighted ? 0.6f : 0.3f);

    // Dims an inactive tile further: a highlighted one drops from a brightness of 0.4 to 0.24.
    if (! mod.isActive())
        fill = fill.withMultipliedSaturation (0.6f).withMultipliedBrightness (0.6f);

    g.setColour (fill);
    g.fillRoundedRectangle (tile.getLocalBounds().reduced (1).toFloat(), 4.0f);

    g.setColour (fill.withLightness (0.6f).withAlpha (mod.isActive() ? 1.0f : 0.5f));
    g.setFont (14.0f);
    g.drawText (getKindLabel (mod.getType()), 0, 4, width, 12, juce::Justification::centred);

    if (withTrace && mod.isActive())
    {
        // Kept in a local, because the span that paintTrace() takes does not own its values.
        const auto values = mod.getLatestData();
        // A tile 100 high gets a trace from 44 to 86. At heights of 15 to 17 this area is empty
        // and paintTrace() draws nothing.
        paintTrace (g, values, { 4, height / 2 - 6, width - 8, height / 2 - 8 }, mod.getColour());
    }
}

void paintRackBackground (juce::Graphics& g, const juce::Component& rack)
{
    const auto colour = rack.findColour (Palette::panel);
    g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.0f), colour, rack.getLocalBounds()));
    g.fillAll();
}

std::unique_ptr<juce::DrawablePath> makeOutlinedIcon (const juce::Path& path, Stroke stroke, juce::Colour fill)
{
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (path);
    icon->setFill (fill);
    icon->setStrokeFill (stroke.colour);
    icon->setStrokeType (juce::PathStrokeType (stroke.width, juce::PathStrokeType::curved));
    return icon;
}

void setOutlinedIcons (juce::DrawableButton& button, Icon icon, Stroke off, Stroke on)
{
    const auto path = getIconPath (icon);
    // The images are for normal, over, down, disabled and normal when on. The button copies them,
    // so the temporaries may go.
    button.setImages (makeOutlinedIcon (path, off).get(), nullptr, nullptr, nullptr, makeOutlinedIcon (path, on).get());
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
}

void showAtOnce (juce::Component& component, bool shouldBeVisible)
{
    // Ends a fade still running from fadeAway(), whose picture would otherwise linger over the
    // component.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (&component, false);
    component.setAlpha (1.0f);
    component.setVisible (shouldBeVisible);
}

void fadeAway (juce::Component& component)
{
    constexpr int fadeMs = 500;

    // fadeOut() hides the component at once and fades a picture of it, so further calls find it
    // invisible and do not restart the fade.
    if (component.isVisible())
        juce::Desktop::getInstance().getAnimator().fadeOut (&component, fadeMs);
}
} // namespace spinroll::modViews
