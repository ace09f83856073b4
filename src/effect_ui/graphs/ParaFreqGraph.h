#pragma once

#include "effect_ui/graphs/FFT_Graph_Options.h"
#include "ui/widgets/XY_Graph.h"

namespace spinroll
{
class BalanciaEQAP;
class FFTGraphView;
class FilterBand;

/** The parametric EQ's curves over its live spectra. A press on a band's marker focuses that band and a drag moves it,
    a double-click places a new band, and a right-click offers the menus of the dragged parameters.

    It sends a change message when it has changed the focus or a band. The EQ must outlive it.
*/
class ParaFreqGraph : public XY_Graph,
                      public juce::ChangeBroadcaster
{
public:
    /** What is added to the item ids of each parameter's part of the marker menu. Far above the parameter menu's own
        ids, whose blocks of ten thousand run past 60000, so that the two parts can never be mistaken for each other. */
    static constexpr int xMenuBase = 1000000, yMenuBase = 2000000;

    explicit ParaFreqGraph (BalanciaEQAP& eqToShow);
    ~ParaFreqGraph() override;

    /** Focuses a band, or none for -1, and makes it the EQ's selected band. */
    void setFocusedFilter (int band);
    int getFocusedFilter() const noexcept { return focusedFilter; }

    std::function<void()> onFocusChange;

    /** The menus of the two parameters that a drag of the focused band sets. */
    juce::PopupMenu createMarkerMenu() const;

    void refreshGraph() override;
    void paintInfo (juce::Graphics& g) override { drawFrequencyGrid (g); }
    float getXforF (float hertz) override;
    float getYforGain (float decibels) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    void colourChanged() override;

private:
    void applyDisplay();
    void applyColouring();
    void applyAnalysisLength();
    void optionsChanged();
    void highlightSpectra (const FilterBand&, juce::Colour, float markerX);

    juce::Point<float> getSetMarker (const FilterBand&);
    juce::Point<float> getLiveMarker (const FilterBand&);
    void drawBand (juce::Graphics&, int index, const juce::AffineTransform& toPixels);

    /** The first band that passes the test, or -1. */
    int findBand (const std::function<bool (const FilterBand&)>& test) const;

    BalanciaEQAP& eq;
    int focusedFilter = 0;
    HeldGesture frequencyGesture, heightGesture;

    std::unique_ptr<FFTGraphView> inputView, outputView, differenceView;
    juce::TextButton fftButton { "fft", "info" };
    FFT_Graph_Options options;
    FFT_Graph_Options::Choices appliedChoices;
    bool highlight = false;
};

/** Puts a band that is not placed yet on the graph, switched on, at a normalised frequency. */
void placeBand (BalanciaEQAP& eq, int band, float normalisedFrequency);

/** Applies a choice from the marker menu. A null graph is ignored. */
void FreqGraphMenuCallback (int result, ParaFreqGraph* graph);

} // namespace spinroll
