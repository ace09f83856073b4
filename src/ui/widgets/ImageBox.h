#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class API_Adaptor;

/** Shows one picture, from a file or from a web address by way of the download cache. It lets clicks through. */
class ImageBox : public ColorShiftingComponent,
                 private juce::ChangeListener,
                 private juce::Timer
{
public:
    enum class DisplayMode
    {
        fill = 0,
        tile = 1,
        none = 2,
        stretch = 3
    };

    ImageBox();
    ~ImageBox() override;

    /** Takes a web address, an absolute path, or an empty text to clear the picture. */
    void setImageURL (const juce::String& address);
    void setImageFile (const juce::File& file);

    /** Takes the picture away, however it was set, and forgets its address. Does nothing when there is none. */
    void clear();
    const juce::Image& getImage() const noexcept { return image; }

    /** Lets the old picture swell and fade when another is set by address. */
    void setFade (bool shouldFade) noexcept { fade = shouldFade; }
    void setDisplayMode (DisplayMode mode);
    void setTileOffset (float pixels);
    void setShowOutline (bool shouldShow);
    void setShowVignette (bool shouldShow);

    /** The owner's picture folder. Web pictures are always cached under "Downloads". */
    void setSavedir (const juce::File& folder) { saveDir = folder; }
    const juce::File& getSavedir() const noexcept { return saveDir; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void setImage (const juce::Image& newImage);
    void loadWebImage (const juce::String& address);
    void fadeOutCurrentPicture();
    void paintPicture (juce::Graphics&) const;
    void paintLoadingDots (juce::Graphics&) const;
    void paintVignette (juce::Graphics&) const;

    std::unique_ptr<API_Adaptor> client;
    juce::Image image, scaledImage;
    juce::String url;
    juce::File saveDir;
    juce::ImageComponent fadingPicture;
    juce::ComponentAnimator animator;
    DisplayMode displayMode = DisplayMode::tile;
    float tileOffsetX = 0.0f;
    bool fade = false;
    bool showOutline = false;
    bool showVignette = false;
};
} // namespace spinroll
