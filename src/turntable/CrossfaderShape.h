#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

namespace spinroll
{
/** The crossfader's law. Position 0 is fully towards the first deck. */
struct CrossfaderShape
{
    float curve = 4.5f;  ///< the steepness of the cut
    float offset = 0.6f; ///< how far the fader travels away from a deck before the cut begins

    static constexpr float endStop = 0.001f, fullCutDb = -100.0f;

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
        const auto cut = getCut (deckIndex, position < endStop ? 0.0f : std::min (position, 1.0f));

        // No cut is 0 dB, which is a gain of exactly 1 without working out the power.
        return cut == 0.0f ? 1.0f : juce::Decibels::decibelsToGain (cut * fullCutDb, fullCutDb);
    }

    /** The gain at each position, as getGain() gives it within float rounding. On processors with AVX2 they are worked
        out four at a time, which is the cost of a moving fader. The spans are of one length.
    */
    void getGains (int deckIndex, std::span<const float> positions, std::span<float> gains) const noexcept
    {
        // A fader at rest where it cuts nothing, as in the middle, asks for one gain that needs no power.
        if (positions.size() == 1 && ! cutsAt (deckIndex, positions[0]))
            gains[0] = 1.0f;
        else
            getManyGains (deckIndex, positions, gains);
    }

private:
    bool cutsAt (int deckIndex, float position) const noexcept
    {
        const auto held = std::min (position < endStop ? 0.0f : position, 1.0f);
        const auto fromDeck = deckIndex == 0 ? held : 1.0f - held;
        return (deckIndex == 0 || deckIndex == 1) && (offset < fromDeck || (fromDeck == 1.0f && offset == 1.0f));
    }

    void getManyGains (int deckIndex, std::span<const float> positions, std::span<float> gains) const noexcept;
};
} // namespace spinroll
