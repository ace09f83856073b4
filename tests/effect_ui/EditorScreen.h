#pragma once

#include "effects/TempoRig.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
/** A drum-like loop: a burst of noise on every eighth note, each dying away. */
inline Signal beats (double seconds)
{
    auto signal = noise (seconds, defaultRate, 0.8f);
    constexpr int eighth = measure / 8;

    for (size_t i = 0; i < signal.size(); ++i)
    {
        const auto sinceHit = static_cast<float> (static_cast<int> (i) % eighth) / eighth;
        const bool isAccent = static_cast<int> (i) / eighth % 4 == 0;
        signal[i] *= std::exp (-6.0f * sinceHit) * (isAccent ? 1.0f : 0.5f);
    }

    return signal;
}

/** Opens the effect's editor in its frame while a loop plays through the effect under a running transport. */
template <typename Effect>
class EditorScreen : public TempoRig<Effect>
{
public:
    explicit EditorScreen (const std::function<void (Effect&)>& setUp = {}) : TempoRig<Effect> (setUp) {}

    /** Plays for a while, letting the views follow, and saves a picture of the frame at its natural or given size. */
    void play (double seconds, const juce::String& name, juce::Point<int> size = {})
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (this->effect.createEditor());
        WindowRig window (*editor, size.x, size.y);
        constexpr double frame = 0.025;

        // The last frame's audio is left waiting for the picture, as it would be for the next vertical blank.
        for (double played = 0.0; played < seconds; played += frame)
        {
            runMessageLoopFor (static_cast<int> (frame * 1000.0));
            this->render (slice (loopSignal, std::fmod (played, 2.0), std::fmod (played, 2.0) + frame));
        }

        window.savePicture (name);
    }

private:
    Signal loopSignal = beats (2.1);
};
} // namespace spinroll::test
