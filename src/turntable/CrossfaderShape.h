#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{
/** The crossfader's law. Position 0 is fully towards the first deck. */
struct CrossfaderShape
{
    float curve = 4.5f;  ///< the steepness of the cut
    float offset = 0.6f; ///< how far the fader travels away from a deck before the cut begins

    /** 0 for full level to 1 for silence, linear in decibels. Only the first two decks are cut. */
    float getCut (int deckIndex, float position) const noexcept
    {
        if (deckIndex != 0 && deckIndex != 1)
            return 0.0f;

        const auto distance = deckIndex == 0 ? position : 1.0f - position;

        if (distance == 1.0f && offset == 1.0f)
            return 1.0f;

        return offset < distance ? std::pow ((distance - offset) / (1.0f - offset), curve) : 0.0f;
    }

    float getGain (int deckIndex, float position) const noexcept
    {
        constexpr float endStop = 0.001f, fullCutDb = -100.0f;
        const auto cut = getCut (deckIndex, position < endStop ? 0.0f : std::min (position, 1.0f));

        // No cut is 0 dB, which is a gain of exactly 1 without working out the power.
        return cut == 0.0f ? 1.0f : juce::Decibels::decibelsToGain (cut * fullCutDb, fullCutDb);
    }
};
} // namespace spinroll
