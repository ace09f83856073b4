#pragma once

#include "modulation/AutoMod.h"

#include <array>

namespace spinroll
{
/** Follows the level of the processor's input: a window of decibels is mapped onto 0 to 1, held at its peaks and
    smoothed with separate attack and release times. */
class EnvFollMod : public AutoMod
{
public:
    /** The widest window, which is also the one that a new follower has. */
    static constexpr float lowestDecibels = -60.0f;
    static constexpr float highestDecibels = 0.0f;

    EnvFollMod();

    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    MidiParam& getAttackParam() noexcept { return attack; }
    MidiParam& getReleaseParam() noexcept { return release; }
    MidiParam& getHoldParam() noexcept { return hold; }

    // Saved with the others, but without effect on the output.
    MidiParam& getAttackSlopeParam() noexcept { return attackSlope; }
    MidiParam& getReleaseSlopeParam() noexcept { return releaseSlope; }

    // Any thread. A window of no width acts as a switch at its level.
    float getWindowLow() const noexcept { return windowLow; }
    float getWindowHigh() const noexcept { return windowHigh; }

    /** A low end above the high end is pulled down to it. */
    void setWindow (float lowDecibels, float highDecibels) noexcept;

private:
    std::array<MidiParam*, 7> getSavedParams() noexcept;

    MidiParam attack;
    MidiParam release;
    MidiParam attackSlope;
    MidiParam releaseSlope;
    MidiParam hold;

    std::atomic<float> windowLow { lowestDecibels };
    std::atomic<float> windowHigh { highestDecibels };
};
} // namespace spinroll
