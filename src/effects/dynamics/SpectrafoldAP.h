#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/FilterBand.h"
#include "dsp/SimpleLimiter.h"
#include "effects/InternalEffect.h"
#include "effects/dynamics/LevelHistory.h"

namespace spinroll
{
class CurveGraph;

/** Shapes the level of the band between two crossovers along a transfer curve that the user draws. Two curves, the
    banks A and B, can be morphed.

    The audio thread never touches a curve's nodes: it reads a table for each bank, whose entries other threads replace
    one by one. It sends a change message when a parameter changes.
*/
class SpectrafoldAP : public InternalEffect
{
public:
    enum Param
    {
        enabledAlias,
        mixAlias,
        preGain,
        loCrossover,
        hiCrossover,
        morph,
        drive,
        attack,
        release,
        smooth,
        postGain,
        autoMakeup,
        autoRelease,
        usePeak
    };

    enum BankIndex
    {
        bankA,
        bankB,
        numBanks
    };

    static constexpr float levelFloor = LevelHistory::floorDb;
    static constexpr int tableSize = 1000;

    /** How close the crossovers may come, in positions on the mel scale. */
    static constexpr float narrowestBand = 0.01f;

    /** A point of a curve, and the shape of the segment that starts there. */
    struct ControlNode
    {
        enum CurveType
        {
            straight,
            curved
        }; ///< the numbers are stored

        explicit ControlNode (float inputDb = 0.0f, float outputDb = 0.0f);

        /** The share of the segment's rise that is reached at a share of its width. */
        float getRiseAt (float proportion) const noexcept;

        void loadScene (const juce::ValueTree& node);
        void saveScene (juce::ValueTree node) const;

        bool active = false;
        float curve_x = 0.5f, curve_y = 0.5f; ///< the handle, in shares of the segment's extent; only y bends it
        int curveType = curved;
        MidiParam in_dB, out_dB;
    };

    /** Hold its lock while using a node. */
    using Bank = juce::OwnedArray<ControlNode, juce::CriticalSection>;

    SpectrafoldAP();
    ~SpectrafoldAP() override;

    const juce::String getName() const override { return "Spectrafold"; }
    juce::Component* createNativeUI() override;

    /** A new curve editor, which the caller owns. */
    CurveGraph* createGraph();

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterValueChanged (int index, float value) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    // The curves: any thread but the audio thread

    Bank& getBank (int bank) noexcept { return banks[(size_t) bank]; }
    void sortControlNodes();

    /** Between normalised levels, where 0 is the floor and 1 is 0 dB. An empty bank changes no level. */
    float getValueAt (float x, int bank) const;

    /** Any thread. Entry 0 is for the floor and the last for 0 dB; an index outside the table is ignored. */
    void setGainResponse (int bank, int index, float outDb) noexcept;

    /** Any thread. The gain in decibels for a linear level, with `morphAmount` from 0 (bank A) to 1 (bank B). */
    float getGainTargetFor (float level, float morphAmount) const noexcept;

    // Switches: any thread may read them, and any but the audio thread may set them

    /** The bank that the editor shows, and the one that is heard while morphing is off. */
    void selectBank (BankIndex bank);
    BankIndex getSelectedBank() const noexcept { return selectedBank; }

    /** Enables "Morph" with it. */
    void setMorphEnabled (bool shouldMorph);
    bool isMorphEnabled() const noexcept { return morphEnabled; }

    /** Mutes what lies outside the crossovers. */
    void setBandOnly (bool shouldMuteOthers) noexcept { bandOnly = shouldMuteOthers; }
    bool isBandOnly() const noexcept { return bandOnly; }

    LevelHistory& getHistory() noexcept { return history; }
    SimpleLimiter& getLimiter() noexcept { return limiter; }

    /** Fed with the input. */
    FFTProcessor& getAnalyser() noexcept { return analyser; }

    // Audio thread

    void rebuildFilters() noexcept;

    /** Turns two channels of the middle band into the gains of their samples. */
    void calculateGainArray (const juce::AudioBuffer<float>& band);

private:
    struct ControlPtSorter;

    struct Detector
    {
        RunningRMS window;
        double level = 0.0, gain = 0.0;
    };

    /** Kept with the scene; nothing reads them. */
    struct MidSideSettings
    {
        bool useMidSideMode = false;
        int midCompBy = 0, sideCompBy = 2;
    };

    void addParameters();
    void createDefaultCurves();
    void rebuildTables();
    void loadBank (int bank, juce::ValueTree& scene);
    void saveBank (int bank, juce::ValueTree& scene) const;

    void followCrossovers();
    void splitBands() noexcept;
    float getMorphAmount() const noexcept;
    void applyOutputGain() noexcept;

    std::array<Bank, numBanks> banks;
    std::array<std::array<std::atomic<float>, tableSize>, numBanks> tables {}; ///< negated output levels in decibels
    std::atomic<BankIndex> selectedBank { bankA };
    std::atomic<bool> morphEnabled { false }, bandOnly { false };
    MidSideSettings midSide;

    FFTProcessor analyser;
    FilterBand belowBand, aboveBand, bandLowPass, bandHighPass;
    std::pair<float, float> tunedCrossovers;
    std::array<Detector, 2> detectors;
    juce::SmoothedValue<float> inputGain { 1.0f }, driveGain { 1.0f }, outputGain { 1.0f };
    WorkBuffer input, work, outerBands, gains;
    SimpleLimiter limiter;
    LevelHistory history { 600.0f };

    /** A load's old nodes wait here for the message thread, where their parameters' messages are delivered. */
    Bank retiredNodes;
    DeferredCall nodeDisposal { [this] { retiredNodes.clear(); } };
};

} // namespace spinroll
