/*
 * Draws spectral frames into an image used as a ring, one column for each frame index, and keeps
 * finished columns between paints. paint() fits the image to the view and has paintNewColumns()
 * fill the columns from lastPaintedFrame up to the history's current frame, before the cursor,
 * grid, shine and bevel go on top. paintColumn() turns the values that getSpectralDataForY() reads
 * from a frame into brightness, while height alone sets the hue. A finished column is not read
 * again until the ring comes round to it.
 */
#include "effect_ui/graphs/Spectrogram.h"

#include "core/MySharedData.h"
#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "effect_ui/graphs/FFTGraphView.h"
#include "support/JuceCompat.h"
#include "support/MelRange.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
const juce::Colour purple { 0xff800080 }, gold { 0xffffd700 };

constexpr int historyImageWidth = 1000;
constexpr float fullBrightnessAt = 2.5f;
constexpr float cursorThickness = 2.5f, cursorInset = 4.0f;
constexpr float cepstrumScale = 0.25f;
constexpr float phaseShownAbove = 0.01f;
constexpr float bevelLightReach = 200.0f;

/** The value at an index, or 0 outside the array. */
template <typename Values, typename Read>
float valueAt (const Values& values, int index, Read read)
{
    return juce::isPositiveAndBelow (index, (int) values.size()) ? read (values[(size_t) index]) : 0.0f;
}

float asIs (float value) noexcept
{
    return value;
}

/** The grid's next line above a frequency. */
int nextGridLine (int hertz) noexcept
{
    return hertz + (hertz >= 10000 ? 2000 : hertz >= 1000 ? 1000 : hertz >= 100 ? 100 : 10);
}
} // namespace

Spectrogram::Spectrogram (FFT_History* historyToShow) : history (historyToShow)
{
    if (history != nullptr && history->getSource() != nullptr && history->getSource()->getFftSize() >= 2)
        image = image.rescaled (historyImageWidth, history->getSource()->getFftSize() / 2);

    setColour (juce::TextButton::buttonColourId, juce::Colours::white);

    int id = fftMagnitude;

    // The ids count up from fftMagnitude, so the names must stay in the order of Mode.
    for (const auto* text : { "FFT Mag", "FFT Phase", "FFT Change", "Mel FFT", "Mel Change", "MFCC", "MFCC Change" })
        modeSelector.addItem (text, id++);

    // Read at every paint, so a change shows in the columns painted after it.
    modeSelector.onChange = [] {};
    modeSelector.setSelectedId (fftMagnitude, juce::sendNotificationAsync);
    addChildComponent (modeSelector);

    setInterceptsMouseClicks (true, true);
    setOpaque (true);
}

Spectrogram::~Spectrogram() = default;

void Spectrogram::resized()
{
    modeSelector.setBounds (4, 4, 100, 20);
}

float Spectrogram::getSpectralDataForY (const FFT_Frame* frame, float y) const
{
    if (frame == nullptr)
        return 0.0f;

    // With 40 bands, a y of 0.5 gives band 20. A y of 1, the top row, gives 40, one past the end,
    // which valueAt() turns into 0.
    const auto band = [y] (const auto& values) { return (int) (y * (float) values.size()); };
    // Turns the height into a frequency and that into an index: with 2048 bins at 48000 Hz, 1500
    // Hz gives 64. Without a positive sample rate the index is -1, which reads as 0.
    const auto bin = [this, y, frame]
    {
        const auto rate = sharedData->getSampleRate();
        return rate > 0.0 ? (int) (convertSpectrumFullRange_Mel (y) * (double) frame->getBins().size() / rate) : -1;
    };

    switch (modeSelector.getSelectedId())
    {
        case fftMagnitude: return valueAt (frame->getBins(), bin(), [] (const FFT_Bin& b) { return b.magnitude; });
        // A magnitude of 0.01 or less gives 0, whatever the phase. Above that, the added 1 moves a
        // deviation of 0 up to 1, which paintColumn() shows at 0.4 of full brightness.
        case fftPhase:
            return valueAt (frame->getBins(), bin(),
                            [] (const FFT_Bin& b)
                            { return b.magnitude > phaseShownAbove ? b.phaseDeviation + 1.0f : 0.0f; });
        case fftChange: return valueAt (frame->getBins(), bin(), [] (const FFT_Bin& b) { return b.magnitudeDelta; });
        case melChange: return valueAt (frame->getMelDelta(), band (frame->getMelDelta()), asIs);
        case cepstrum:
        {
            const auto& coefficients = frame->getMfcc().coefficients;
            return valueAt (coefficients, band (coefficients), asIs) * cepstrumScale;
        }
        default: return valueAt (frame->getMel(), band (frame->getMel()), asIs);
    }
}

void Spectrogram::paint (juce::Graphics& g)
{
    refreshColors();

    g.fillAll (juce::Colours::black);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::transparentBlack, 0.0f,
                                                       findColour (Palette::panel), (float) getHeight()));
    g.fillAll();

    if (history == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    constexpr auto numFrames = FFT_History::numFrames;

    // One pixel of width for each frame lets a frame's index serve as its column. After a change
    // of height the old columns are stretched, not read again.
    if (image.getWidth() != numFrames || image.getHeight() != getHeight())
        image = image.rescaled (numFrames, getHeight(), juce::Graphics::mediumResamplingQuality);

    paintNewColumns();
    g.drawImage (image, getLocalBounds().toFloat());

    const auto cursorX = (float) history->getCurrentFrame() / (float) numFrames * (float) getWidth();
    g.setColour (gold.withAlpha (0.5f));
    g.drawLine (cursorX, cursorInset, cursorX, (float) getHeight() - cursorInset, cursorThickness);

    paintInfo (g);
    paintShine (g, this);
    paintBevel (g);
}

void Spectrogram::paintNewColumns()
{
    constexpr auto numFrames = FFT_History::numFrames;

    // Stops short of the current frame. Starting two before the end of the ring with the current
    // frame at 1, it paints the last two indices and then 0. The current frame is read anew at
    // each step and can move on meanwhile, so the guard ends the loop after one lap.
    for (int guard = 0; lastPaintedFrame != history->getCurrentFrame() && guard < numFrames; ++guard)
    {
        paintColumn (lastPaintedFrame, numFrames);
        lastPaintedFrame = (lastPaintedFrame + 1) % numFrames;
    }
}

void Spectrogram::paintColumn (int frameIndex, int numFrames)
{
    const auto height = image.getHeight(), width = image.getWidth();
    // Sized before the lock is taken, so that the history's thread does not wait for an
    // allocation.
    columnBrightness.resize ((size_t) height);

    // The history's thread resizes frames under this lock, so the whole column is read inside it.
    history->withFrame (frameIndex,
                        [this, height] (const FFT_Frame& frame)
                        {
                            float brightness = 0.0f;

                            for (int row = 0; row < height; ++row)
                            {
                                const auto value = getSpectralDataForY (&frame, 1.0f - (float) row / (float) height);

                                // A negative value keeps the brightness of the row above, or 0 in
                                // the top row. A value of 1.25 gives 0.5, and 2.5 or more gives 1.
                                if (value >= 0.0f)
                                    brightness = std::clamp (value / fullBrightnessAt, 0.0f, 1.0f);

                                columnBrightness[(size_t) row] = brightness;
                            }

                            return 0;
                        });

    const auto x0 = frameIndex * width / numFrames;
    // With one pixel for each frame, frame 7 fills columns 7 and 8, and frame 8 then paints over
    // column 8. The last frame has no column to its right, hence the limit.
    const auto x1 = std::min ((frameIndex + 1) * width / numFrames, width - 1);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int row = 0; row < height; ++row)
    {
        const auto y = 1.0f - (float) row / (float) height;
        // The hue makes one full turn over the height: purple at the top, green halfway. The
        // colour is opaque, so even a dark row hides the background gradient.
        const auto colour = purple.withRotatedHue (y).withBrightness (columnBrightness[(size_t) row]);

        for (int x = x0; x <= x1; ++x)
            pixels.setPixelColour (x, row, colour);
    }
}

void Spectrogram::paintInfo (juce::Graphics& g)
{
    // Only a new size redraws the grid, so anything added to it that depends on something else
    // would go stale.
    if (grid.getWidth() != getWidth() || grid.getHeight() != getHeight())
        refreshGrid();

    g.drawImageAt (grid, 0, 0);
}

void Spectrogram::refreshGrid()
{
    grid = juce::Image (juce::Image::ARGB, std::max (getWidth(), 1), std::max (getHeight(), 1), true);
    juce::Graphics g (grid);

    const auto height = (float) getHeight();
    g.setFont (compat::makeFont (11.0f));

    for (int hertz = nextGridLine (20); hertz <= 20000; hertz = nextGridLine (hertz))
    {
        const auto proportion = std::clamp (convertSpectrumNormalized_Mel ((float) hertz), 0.0f, 1.0f);
        const auto y = (1.0f - proportion) * height;

        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawHorizontalLine ((int) y, 30.0f, (float) getWidth() - 4.0f);

        if (hertz == 100 || hertz == 1000 || hertz == 10000)
        {
            g.setColour (juce::Colours::white.withAlpha (0.3f));
            g.drawText (juce::String (hertz), 4, (int) (y - 10.0f), 26, 20, juce::Justification::centred, true);
        }
    }
}

void Spectrogram::paintBevel (juce::Graphics& g)
{
    const auto base = findColour (Palette::panel);
    const auto centre = getScreenBounds().toFloat().getCentre();
    const auto monitor = getMonitorAreaOf (*this);
    const auto monitorCentre = juce::Point ((float) (monitor.getX() + monitor.getWidth() / 2),
                                            (float) (monitor.getY() + monitor.getHeight() / 2));

    // The direction from the monitor's centre to the view's, clockwise from straight up. A view to
    // the right gives pi / 2, which the turn of Edge::right brings back to 0.
    const auto angle = std::atan2 (centre.x - monitorCentre.x, monitorCentre.y - centre.y);
    // At 100 pixels from the monitor's centre this is 0.25, so the edges range from 0.75 to 1.25
    // times the base brightness. At the centre it is 0 and the four edges look alike.
    const auto lightness = std::clamp (centre.getDistanceFrom (monitorCentre) / bevelLightReach, 0.0f, 1.0f) * 0.5f;
    constexpr auto pi = juce::MathConstants<float>::pi;

    for (const auto& [edge, turn] : { std::pair { Edge::top, 0.0f },
                                      { Edge::right, -pi / 2.0f },
                                      { Edge::bottom, -pi },
                                      { Edge::left, pi / 2.0f } })
    {
        // The edge that faces away from the monitor's centre comes out brightest, and its opposite
        // darkest.
        g.setColour (base.withMultipliedBrightness (1.0f + lightness * std::cos (angle + turn)));
        g.fillPath (getBevelPath (this, edge));
    }
}

} // namespace spinroll
