#pragma once

#include "modulation/AutoMod.h"
#include "support/DeferredListener.h"

#include <array>

namespace spinroll
{
class WaveGenerator;

/** A low-frequency oscillator, with its rate in hertz or in measures. Unipolar output spans 0 to the amplitude, and
    bipolar output the same extent around 0. */
class WaveGenMod : public AutoMod,
                   private juce::ChangeListener
{
public:
    WaveGenMod();

    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    MidiParam& getFreqParam() noexcept { return freq; }
    MidiParam& getAmpParam() noexcept { return amp; }
    MidiParam& getPhaseParam() noexcept { return phase; }
    MidiParam& getSkewParam() noexcept { return skew; }

    /** Saved with the others, but without effect on the output. */
    MidiParam& getOffsetParam() noexcept { return offset; }

    /** Gives the wave its shape, and is shared with the graphs that draw it. */
    const std::shared_ptr<WaveGenerator>& getWaveGenerator() const noexcept { return generator; }

    /** Hands the rate to the generator. Not on the audio thread. */
    void calculateAngleDelta();

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    std::array<MidiParam*, 7> getSavedParams() noexcept;
    double getRateInHertz() const noexcept;
    double getHostAngle (double hertz) const noexcept;

    const std::shared_ptr<WaveGenerator> generator;

    MidiParam freq;
    MidiParam amp;
    MidiParam offset;
    MidiParam phase;
    MidiParam skew;

    DeferredListener paramListener { *this };
};
} // namespace spinroll
