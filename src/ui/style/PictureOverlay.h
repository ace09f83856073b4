#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace spinroll
{
/** A premultiplied ARGB image kept for blending over RGB pictures of its size on every frame. It blends as the
    framework blends one image over another, several times as fast, since it is laid out as the picture's bytes are.
    Message thread only.
*/
class PictureOverlay
{
public:
    /** Takes the image's pixels; any other format than ARGB leaves the overlay empty. */
    void setImage (const juce::Image& argbImage);

    /** Blends the overlay over the picture, top left corners together, where the two meet. RGB pictures only. */
    void blendOver (juce::Image& rgbPicture) const;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

private:
    int width = 0, height = 0;
    std::vector<juce::uint8> colour; ///< premultiplied, in a picture's byte order
    std::vector<juce::uint8> keep;   ///< 255 less the overlay's alpha, beside each of its colour bytes
};
} // namespace spinroll
