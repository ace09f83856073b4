#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/FilterBand.h"
#include "dsp/SimpleLimiter.h"
#include "effects/BlockTools.h"
#include "effects/InternalEffect.h"

namespace spinroll
{

/** The ten-band parametric equaliser, with a post gain, a limiter and three analysers. Compressors embed one.

    Editors set a band's flags, type and order on its FilterBand, and find its colour and its three parameters there.
*/
class BalanciaEQAP : public InternalEffect
{
public:
    enum Param
    {
        mixAlias,
        postGain,
        firstBandParam
    }; ///< then the frequency, gain and Q of each band

    static constexpr int numBands = 10;
    static constexpr int wholeEq = -1; ///< for getFreqResponse()
    static constexpr int noBand = -1;

    BalanciaEQAP();
    ~BalanciaEQAP() override;

    const juce::String getName() const override { return "Balancia EQ"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The bands' switches, types and orders, and the limiter. */
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    FilterBand& getBand (int index) noexcept { return bands[(size_t) index]; }
    SimpleLimiter& getLimiter() noexcept { return limiter; }
    FFTProcessor& getInputAnalyser() noexcept { return inputAnalyser; }
    FFTProcessor& getOutputAnalyser() noexcept { return outputAnalyser; }
    FFTProcessor& getDifferenceAnalyser() noexcept { return differenceAnalyser; }

    /** Message thread. The band that the editors' controls act on. A change sends the change message. */
    void setSelectedBand (int index);
    int getSelectedBand() const noexcept { return selectedBand; }

    /** Any thread. Sends a band's ramps towards its parameters. */
    void updateFilterParams (int index) noexcept;

    /** Any thread. Designs a band where its ramps stand; call it after a change of type. */
    void moveFilter (int index);

    /** Any thread. Fits the range of Q to the band's type and order, and designs it; call it after a change of order.
     */
    void rebuildFilter (int index);
    void moveAllBands();

    /** Message thread. Works the responses out at so many points of the mel scale. The change message follows only
        when something has changed, so a view may call this whenever it paints.
    */
    void refreshResponseCurves (int points);

    /** Message thread. Of one band, or of `wholeEq`: x is the point's index, and y the gain in decibels. */
    juce::Path getFreqResponse (int index);

private:
    /** What a view shows of a band besides its curve. */
    struct BandSetup
    {
        bool active = false, inUse = false, left = false, right = false;
        FilterType type = FilterType::peak;
        int order = 0;

        bool operator== (const BandSetup&) const = default;
    };

    void addBand (int index);
    void jumpToParams (FilterBand& band);
    void loadBand (int index, const juce::ValueTree& scene);
    bool refreshBandResponse (int index);
    void refreshWholeResponse();

    std::array<FilterBand, numBands> bands;
    SimpleLimiter limiter;
    FFTProcessor inputAnalyser, outputAnalyser, differenceAnalyser;
    WorkBuffer dryCopy;
    float lastPostGain = 0.0f;

    // Message thread
    int selectedBand = noBand;
    std::vector<double> frequencies;
    std::array<BandSetup, numBands> shownSetups;
    juce::Array<double> wholeResponse;
    juce::Path wholePath;
};

} // namespace spinroll
