#pragma once

#include "ui/style/SyncRepaintComponent.h"

#include <vector>

namespace spinroll
{
class FFT_Frame;
class FFT_History;
class MySharedData;

/** One measure of analysed frames as a scrolling picture of time against pitch, on the mel scale, with a play cursor,
    a frequency grid and a bevel lit from the monitor's centre. It paints only the frames analysed since it last
    painted. The history must outlive it. Message thread only.
*/
class Spectrogram : public SyncRepaintComponent
{
public:
    /** What a column shows. The numbers are the selector's item ids. */
    enum Mode
    {
        fftMagnitude = 1,
        fftPhase,
        fftChange,
        melBands,
        melChange,
        cepstrum,
        cepstrumChange
    };

    explicit Spectrogram (FFT_History* historyToShow);
    ~Spectrogram() override;

    /** The value that the selected mode takes from a frame at a height, 0 at the bottom and 1 at the top. Not negative
        where there is something to show.
    */
    float getSpectralDataForY (const FFT_Frame* frame, float y) const;

    /** The frequency grid. */
    void paintInfo (juce::Graphics&);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Hovering and clicking leave the picture alone. */
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}

private:
    void paintNewColumns();
    void paintColumn (int frameIndex, int numFrames);
    void paintBevel (juce::Graphics&);
    void refreshGrid();

    FFT_History* const history;
    juce::Image image { juce::Image::ARGB, 500, 200, true };
    juce::ComboBox modeSelector;
    juce::SharedResourcePointer<MySharedData> sharedData;
    int lastPaintedFrame = 0;
    std::vector<float> columnBrightness;
    juce::Image grid;
};

} // namespace spinroll
