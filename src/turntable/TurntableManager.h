#pragma once

#include "effects_host/EffectsReferencer.h"
#include "turntable/Turntable.h"

namespace spinroll
{
/** Owns the decks and the crossfader with its three cut buttons, and runs them once a block. */
class TurntableManager
{
public:
    static constexpr int numCutButtons = 3;

    TurntableManager();
    ~TurntableManager();

    // Set-up: before audio starts

    void createTurntables (int count);

    /** Appends the players to the list. From now on they look for their decks here. */
    void linkSamplers (const juce::OwnedArray<SamplePlayer>& players);

    int getNumTurntables() const noexcept { return turntables.size(); }

    /** Null outside the list. */
    Turntable* getTurntable (int index) const noexcept { return turntables[index]; }
    int indexOf (const Turntable& deck) const noexcept { return turntables.indexOf (&deck); }
    const juce::Array<SamplePlayer*>& getSamplers() const noexcept { return samplers; }

    MidiParam& getCrossfade() noexcept { return crossfade; }
    MidiParam& getCrossfadeCurve() noexcept { return crossfadeCurve; }
    MidiParam& getCrossfadeOffset() noexcept { return crossfadeOffset; }
    CrossfaderShape getCrossfaderShape() const noexcept;

    /** While held, button 0, 1 or 2 sends the crossfader to its left end, its middle or its right end. */
    MidiParam& getCutButton (int index) noexcept { return *cutButtons.getUnchecked (index); }

    EffectsReferencer::Ptr getFocusedTurntableReferencer() const { return focusedTurntable; }
    EffectsReferencer::Ptr getFocusedItemReferencer() const { return focusedItem; }

    void prepareToPlay (double sampleRate, int blockSize);
    void setPlayHead (juce::AudioPlayHead*);

    /** Audio thread. The decks read their vinyl inputs from the block and replace it with their players' mix. */
    void processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);

    // Not the audio thread. Each takes the top processor's tree.

    void loadSettings (juce::ValueTree settings);
    void saveSettings (juce::ValueTree settings);
    void loadScene (juce::ValueTree scene);
    void saveScene (juce::ValueTree scene);

private:
    void buildCrossfade (int numSamples);
    void applyCutButton (int index, int numSamples);
    void startCut (int index, double pressTime, double releaseTime);
    void endCut (int index, double time);
    void moveCrossfade (float position, double time);

    juce::SharedResourcePointer<MySharedData> shared;
    MidiParam crossfade { ParamSpec { "Crossfade", 0.0f, 1.0f, 0.5f, 0.5f } };
    MidiParam crossfadeCurve { ParamSpec { "CrossfadeCurve", 1.0f, 6.0f, 4.5f, 4.5f } };
    MidiParam crossfadeOffset { ParamSpec { "CrossfadeOffset", 0.0f, 4.0f, 0.6f, 0.6f } };
    juce::OwnedArray<MidiParam> cutButtons;
    const EffectsReferencer::Ptr focusedTurntable { new EffectsReferencer }, focusedItem { new EffectsReferencer };

    std::optional<float> savedCrossfade; ///< from the first press of a cut button until the last release
    int sampleRate = 44100;
    MidiHandOut deckMidi;
    juce::MidiBuffer unusedMidi; ///< where the controls' MIDI learn may write, which nothing reads

    juce::Array<SamplePlayer*> samplers;
    juce::OwnedArray<Turntable> turntables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableManager)
};
} // namespace spinroll
