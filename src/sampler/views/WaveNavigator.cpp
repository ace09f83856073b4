/*
 * Draws a whole file's waveform under a box that marks the chosen window, and lets a drag move and
 * resize that box. The thumbnail reads the file in the background and its change messages repaint
 * the strip. The window is stored as fractions of the strip's width, and listeners fetch it with
 * getWindow after a change message.
 */
#include "sampler/views/WaveNavigator.h"

#include "ui/style/Palette.h"

namespace spinroll
{
WaveNavigator::WaveNavigator (SamplePlayer& playerToShow) : player (&playerToShow) {}

// Members are destroyed in reverse order, so the thumbnail goes before the cache and formats it
// refers to.
WaveNavigator::~WaveNavigator() = default;

void WaveNavigator::setFile (const juce::File& newFile)
{
    constexpr int numCachedThumbnails = 10, samplesPerThumbnailSample = 20;

    if (newFile == file || ! newFile.existsAsFile())
        return;

    if (thumbnail == nullptr)
    {
        formats.registerBasicFormats();
        cache = std::make_unique<juce::AudioThumbnailCache> (numCachedThumbnails);
        thumbnail = std::make_unique<juce::AudioThumbnail> (samplesPerThumbnailSample, formats, *cache);
        thumbnail->addChangeListener (this);
    }

    file = newFile;
    // The thumbnail takes ownership of the source.
    thumbnail->setSource (new juce::FileInputSource (file, true));
    repaint();
}

void WaveNavigator::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::backgroundDark));

    if (player == nullptr)
        return;

    // The waveform is left out while the player's clip comes from another file than the one shown.
    if (thumbnail != nullptr && thumbnail->getTotalLength() > 0.0 && player->getClip().getFile() == file)
    {
        const auto colour = findColour (Palette::panelLight).withSaturation (0.33f).withBrightness (0.66f);
        auto fill = juce::ColourGradient::vertical (colour, colour, getLocalBounds());
        fill.addColour (0.5, colour.withMultipliedBrightness (0.5f));
        g.setGradientFill (fill);
        thumbnail->drawChannel (g, getLocalBounds().reduced (2), 0.0, thumbnail->getTotalLength(), 0, 0.96f);
    }

    const auto width = (float) getWidth();
    const auto box = juce::Rectangle (std::floor (window.start * width), 0.0f, std::floor (window.width * width),
                                      (float) getHeight())
                         .reduced (1.0f, 3.0f);
    g.setColour (findColour (Palette::text).withAlpha (0.25f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (findColour (Palette::text));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (findColour (Palette::highlight));
    g.drawRect (getLocalBounds());
}

void WaveNavigator::mouseDrag (const juce::MouseEvent& event)
{
    constexpr float pixelsForFullZoom = 150.0f, narrowestWindow = 0.05f;
    const auto centre = event.position.x / (float) std::max (1, getWidth());

    // The width is worked out from the one at the press, since the distance is also measured from
    // there. Dragging down narrows: from 0.5, 30 pixels down gives 0.3.
    window.width = juce::jlimit (narrowestWindow, 1.0f,
                                 widthAtPress - (float) event.getDistanceFromDragStartY() / pixelsForFullZoom);
    // This needs the new width, which sets the limit: with a width of 0.3 and the mouse at 0.9,
    // 0.75 is held back to 0.7.
    window.start = juce::jlimit (0.0f, 1.0f - window.width, centre - window.width / 2.0f);
    repaint();
    sendChangeMessage();
}

void WaveNavigator::filesDropped (const juce::StringArray& files, int, int)
{
    if (player != nullptr)
        player->loadFileIntoClip (juce::File (files[0]));
}
} // namespace spinroll
