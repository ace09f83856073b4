/*
 * Fades a component's picture out at its edges by clipping it to a mask. applyEffect() rebuilds
 * the mask when the size or the fade has changed, and rebuildMask() stretches nine pieces of a
 * shared mask over it, so that corners and edges are scaled apart from the middle.
 */
#include "ui/style/EdgeFadeFilter.h"

#include "core/MySharedData.h"

namespace spinroll
{
namespace
{
constexpr int maxFadeWidth = 40;

/** How deep the fade reaches into the shared mask. */
constexpr int sourceFadeWidth = 16;

/** A length cut into its leading edge, its middle and its trailing edge. */
std::array<juce::Range<int>, 3> slice (int length, int edge)
{
    return { juce::Range (0, edge), juce::Range (edge, length - edge), juce::Range (length - edge, length) };
}
} // namespace

// Defined here, where MySharedData is complete, because the shared pointer has to create and
// destroy one.
EdgeFadeFilter::EdgeFadeFilter() = default;
EdgeFadeFilter::~EdgeFadeFilter() = default;

void EdgeFadeFilter::applyEffect (juce::Image& image, juce::Graphics& g, float, float)
{
    if (mask.getBounds() != image.getBounds() || maskFraction != fadeFraction)
        rebuildMask (image.getWidth(), image.getHeight());

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (mask, {});
    g.setOpacity (1.0f);
    g.drawImageAt (image, 0, 0);
}

void EdgeFadeFilter::rebuildMask (int width, int height)
{
    maskFraction = fadeFraction;
    mask = juce::Image (juce::Image::SingleChannel, width, height, true);

    const auto shorterSide = std::min (width, height);
    // With a fraction of 0.25, a shorter side of 200 gives 50, which is cut to 40. Half the side
    // is the last limit, so that the two edges cannot overlap. A width of 0 leaves empty edge
    // slices, which the loop skips.
    const auto fadeWidth = std::min (
        { static_cast<int> (fadeFraction * static_cast<float> (shorterSide)), maxFadeWidth, shorterSide / 2 });
    const auto& source = sharedData->getGlowMask();
    const auto from = slice (source.getWidth(), sourceFadeWidth);
    const auto columns = slice (width, fadeWidth), rows = slice (height, fadeWidth);

    juce::Graphics g (mask);

    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < columns.size(); ++column)
            if (! rows[row].isEmpty() && ! columns[column].isEmpty())
                g.drawImage (source, columns[column].getStart(), rows[row].getStart(), columns[column].getLength(),
                             rows[row].getLength(), from[column].getStart(), from[row].getStart(),
                             from[column].getLength(), from[row].getLength());
}
} // namespace spinroll
