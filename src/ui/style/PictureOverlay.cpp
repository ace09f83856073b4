/*
 * Keeps a premultiplied ARGB image as two flat byte arrays and blends it over RGB pictures.
 * setImage does the conversion once, and blendOver then runs blendLine over each shared row
 * without looking at pixels or channels.
 */
#include "ui/style/PictureOverlay.h"

namespace spinroll
{
namespace
{
constexpr int bytesPerPixel = 3;

/** The framework's blend of one premultiplied byte over another: the overlay's colour, and the picture's by 256 less
    the overlay's alpha, in 256ths. */
void blendLine (juce::uint8* picture, const juce::uint8* colour, const juce::uint8* keep, size_t count) noexcept
{
    // Adding `under` once more makes the factor keep + 1, which is 256 less alpha. Alpha 0
    // therefore leaves the picture exactly unchanged, and alpha 128 with colour 100 over 200 gives
    // 100 + (200 * 128 >> 8) = 200. The cap stops a colour byte larger than its alpha from
    // wrapping round.
    for (size_t i = 0; i < count; ++i)
    {
        const auto under = (unsigned int) picture[i];
        picture[i] = (juce::uint8) std::min (255u, colour[i] + ((under * keep[i] + under) >> 8));
    }
}
} // namespace

void PictureOverlay::setImage (const juce::Image& image)
{
    const auto isUsable = image.isValid() && image.getFormat() == juce::Image::ARGB;
    // Zero sizes empty both arrays and make blendOver return early.
    width = isUsable ? image.getWidth() : 0;
    height = isUsable ? image.getHeight() : 0;
    colour.resize ((size_t) (width * height * bytesPerPixel));
    keep.resize (colour.size());

    if (! isUsable)
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    auto index = colour.begin() - colour.begin();

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto& pixel = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            juce::PixelRGB asPicture;
            // Copies the channels still premultiplied, in the byte order of an RGB picture.
            asPicture.set (pixel);
            const auto* bytes = reinterpret_cast<const juce::uint8*> (&asPicture);

            for (int byte = 0; byte < bytesPerPixel; ++byte, ++index)
            {
                colour[(size_t) index] = bytes[byte];
                // Repeated for each channel, so one index serves both arrays.
                keep[(size_t) index] = (juce::uint8) (255 - pixel.getAlpha());
            }
        }
    }
}

void PictureOverlay::blendOver (juce::Image& picture) const
{
    if (picture.getFormat() != juce::Image::RGB)
        return;

    const auto area = picture.getBounds().getIntersection ({ width, height });

    if (area.isEmpty())
        return;

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == bytesPerPixel);
    const auto length = (size_t) (area.getWidth() * bytesPerPixel);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        // Rows are spaced by the overlay's width, even when the picture is narrower: with a 100
        // pixel overlay, row 2 starts at byte 600.
        const auto start = (size_t) (y * width * bytesPerPixel);
        blendLine (pixels.getLinePointer (y), colour.data() + start, keep.data() + start, length);
    }
}
} // namespace spinroll
