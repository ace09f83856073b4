/*
 * Loads a picture from disk or through the API_Adaptor client and paints it with optional
 * overlays. Each new picture goes through setImage(), which also makes the scaled copy that tiling
 * uses. For a web address, loadWebImage() looks in the cache first; otherwise it starts a request,
 * and changeListenerCallback() later picks the finished file out of the client's responses. While
 * the client works, the timer repaints the loading dots.
 */
#include "ui/widgets/ImageBox.h"

#include "online/API_Adaptor.h"
#include "online/DownloadLinks.h"
#include "support/SafeFiles.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int maxKeptAnswers = 9;
constexpr int fadeMs = 2000;
constexpr int maxTileLength = 16384;
constexpr int msPerDot = 334;
} // namespace

ImageBox::ImageBox() : client (std::make_unique<API_Adaptor>()), image (juce::Image::ARGB, 400, 80, true)
{
    setInterceptsMouseClicks (false, false);
    // The fading copy is a child of the parent and lies over its other children, so it must let
    // clicks through as well.
    fadingPicture.setInterceptsMouseClicks (false, false);
    fadingPicture.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    client->addChangeListener (this);
}

ImageBox::~ImageBox()
{
    client->removeChangeListener (this);
}

void ImageBox::setImageURL (const juce::String& address)
{
    // Setting the same address again neither reloads the picture nor repeats the fade.
    if (std::exchange (url, address) == address)
        return;

    // A path is tested first, since the test for a web address takes any text that ends like a domain.
    const auto isPath = juce::File::isAbsolutePath (address);

    if (address.isNotEmpty() && ! isPath && ! juce::URL::isProbablyAWebsiteURL (address))
        return;

    // This takes a snapshot of the box, so it must come before the picture is replaced.
    fadeOutCurrentPicture();

    if (address.isEmpty())
        setImage ({});
    else if (isPath)
        setImageFile (juce::File (address));
    else
        loadWebImage (address);
}

void ImageBox::setImageFile (const juce::File& file)
{
    // A path from a preset may name a FIFO, whose opening would hold the message thread up.
    setImage (isRegularFile (file) ? juce::ImageFileFormat::loadFrom (file) : juce::Image());
}

void ImageBox::clear()
{
    // Both are tested because setImageFile() sets a picture without touching url.
    if (url.isEmpty() && ! image.isValid())
        return;

    url = {};
    fadeOutCurrentPicture();
    setImage ({});
}

void ImageBox::setDisplayMode (DisplayMode mode)
{
    displayMode = mode;
    repaint();
}

void ImageBox::setTileOffset (float pixels)
{
    tileOffsetX = pixels;
    repaint();
}

void ImageBox::setShowOutline (bool shouldShow)
{
    showOutline = shouldShow;
    repaint();
}

void ImageBox::setShowVignette (bool shouldShow)
{
    showVignette = shouldShow;
    repaint();
}

void ImageBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::panel));

    // The scaled copy is made in each display mode, so its validity tells whether there is a
    // picture to show.
    if (scaledImage.isValid())
        paintPicture (g);
    else if (client->isWorking())
        paintLoadingDots (g);

    if (showOutline)
        paintFocusOutline (g, *this);

    if (showVignette)
        paintVignette (g);

    paintShine (g, this);
}

void ImageBox::resized()
{
    // Dropped before the early return, so that no copy of an earlier picture or size is left to be
    // painted.
    scaledImage = {};

    if (! image.isValid() || getLocalBounds().isEmpty())
        return;

    // The picture's shorter side is fitted to the box's shorter side: 400 by 80 in a box of 200 by
    // 100 is scaled by 1.25 to 500 by 100. The limit matters for extreme shapes: 20000 by 1 in a
    // box 100 high would otherwise become 2,000,000 pixels wide.
    const auto scale =
        static_cast<double> (std::min (getWidth(), getHeight())) / std::min (image.getWidth(), image.getHeight());
    const auto scaled = [scale] (int length)
    { return juce::jlimit (1, maxTileLength, static_cast<int> (length * scale)); };
    scaledImage = image.rescaled (scaled (image.getWidth()), scaled (image.getHeight()));
}

void ImageBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (client->getResponses().size() > maxKeptAnswers)
        client->removeOldResponses();

    // The cache file is worked out from the address in the same way as in loadWebImage(), so
    // comparing files shows whether a response belongs to the current address.
    const auto wanted = getLocalFileForDownload (juce::URL (url));

    for (const auto& response : client->getResponses())
    {
        const auto file = response.getDownloadedFile();

        if (! file.hasFileExtension ("jpg;jpeg;png"))
            continue;

        // A picture asked for earlier must not replace the one that has been set since.
        if (file == wanted)
            setImageFile (file);

        client->removeResponse (response);
    }

    repaint();
}

void ImageBox::timerCallback()
{
    // The timer ends itself here, and the repaint below then removes the last dots.
    if (! client->isWorking())
        stopTimer();

    repaint();
}

void ImageBox::setImage (const juce::Image& newImage)
{
    image = newImage;
    // The size has not changed, but the new picture needs its own scaled copy.
    resized();
    repaint();
}

void ImageBox::loadWebImage (const juce::String& address)
{
    const auto cached = getLocalFileForDownload (juce::URL (address));

    if (cached.existsAsFile())
    {
        setImageFile (cached);
        return;
    }

    setImage ({});

    // Without a cache file to wait for, no request is made and the box stays empty.
    if (cached != juce::File())
    {
        client->getImageAtUrl (address);
        startTimer (msPerDot);
    }
}

void ImageBox::fadeOutCurrentPicture()
{
    auto* parent = getParentComponent();

    if (! fade || parent == nullptr || getLocalBounds().isEmpty())
        return;

    fadingPicture.setImage (createComponentSnapshot (getLocalBounds()));
    fadingPicture.setBounds (getBounds());
    fadingPicture.setAlpha (1.0f);
    // Added to the parent, since the copy grows by a tenth of the box's width and height on each
    // side and would be clipped in here.
    parent->addAndMakeVisible (fadingPicture);
    animator.animateComponent (&fadingPicture, getBounds().expanded (getWidth() / 10, getHeight() / 10), 0.0f, fadeMs,
                               false, 0.0, 1.0);
}

void ImageBox::paintPicture (juce::Graphics& g) const
{
    g.setOpacity (1.0f);

    switch (displayMode)
    {
        case DisplayMode::fill:
            g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
            break;
        case DisplayMode::stretch: g.drawImage (image, getLocalBounds().toFloat()); break;
        case DisplayMode::tile:
            g.setTiledImageFill (scaledImage, static_cast<int> (tileOffsetX), 0, 1.0f);
            g.fillAll();
            break;
        case DisplayMode::none: break;
    }
}

void ImageBox::paintLoadingDots (juce::Graphics& g) const
{
    // The milliseconds run from 0 to 999, so step is 0, 1 or 2. At 700 ms it is 2, which gives
    // four dots at a brightness factor of about 0.83.
    const auto step = juce::Time::getCurrentTime().getMilliseconds() / msPerDot;

    g.setColour (findColour (Palette::text).withMultipliedBrightness (0.7f + static_cast<float> (step) * 0.2f / 3.0f));
    g.setFont (20.0f);
    g.drawText (juce::String::repeatedString (".", 2 + step), getLocalBounds().withHeight (2 * getHeight() / 3),
                juce::Justification::centred);
}

void ImageBox::paintVignette (juce::Graphics& g) const
{
    const auto area = getLocalBounds().toFloat();
    const auto dark = findColour (Palette::text).withRotatedHue (0.5f).withBrightness (0.1f);

    // Beyond the second point the gradient stays solid. In a box of 200 by 200 it ends 106 pixels
    // from the centre, so only the corners are covered fully.
    g.setGradientFill (juce::ColourGradient (dark.withAlpha (0.25f), area.getCentre(), dark.withAlpha (1.0f),
                                             area.getRelativePoint (0.875f, 0.875f), true));
    g.fillAll();
}
} // namespace spinroll
