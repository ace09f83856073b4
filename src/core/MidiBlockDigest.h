#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>
#include <optional>
#include <utility>

namespace spinroll
{

/** What a processor's keyboard state and activity level take from a block's MIDI, worked out in one walk of the block
    and shared by all of the processors that a block passes through.

    A flood of thousands of events passes through some forty nested processors. Where each event lies depends on the
    sizes of those before it, so a walk costs some nanoseconds an event however little it does with each, and one for
    each processor made the flood cost a third of the block. Each processor is handed the block's MIDI as it came, or a
    copy of it, so the summary is kept with a copy of the bytes that it was worked out from, and serves every processor
    whose MIDI holds the same bytes. Audio thread, but for prepare().
*/
class MidiBlockDigest
{
public:
    struct Summary
    {
        static constexpr int numChannels = 16, numKeys = 128;
        using Keys = std::bitset<numKeys>;

        /** For each channel, the keys whose notes the block starts or ends (every key, after all notes off), and which
            of them it leaves held: what a keyboard state holds of them after the block, whatever it held before. */
        std::array<Keys, numChannels> touched {}, held {};

        /** The velocity of each key's last note-on in the block. Read only for keys left held. */
        std::array<std::array<juce::uint8, numKeys>, numChannels> velocity;

        /** What the last event that an activity level shows (a touch, a note that starts, a controller or the pitch
            wheel) gives it, from 0 to 1, if the block has one. */
        std::optional<float> shownValue;

        bool isEmpty = true;

        /** Walks `midi` once. Nothing is allocated. */
        void summarise (const juce::MidiBuffer& midi) noexcept;
    };

    /** Before audio starts. */
    void prepare();

    /** The summary of `midi`, worked out again only when it holds other bytes than the block summarised last. */
    const Summary& summaryOf (const juce::MidiBuffer& midi) noexcept;

    /** The summary of `midi` from the digest that the blocks on this thread share, or else worked out into `spare`. */
    static const Summary& summarise (const juce::MidiBuffer& midi, Summary& spare) noexcept
    {
        if (current != nullptr)
            return current->summaryOf (midi);

        spare.summarise (midi);
        return spare;
    }

    /** While one lives, the blocks that run inside it on this thread share `digest`. */
    class Scope
    {
    public:
        explicit Scope (MidiBlockDigest* digest) noexcept : previous (std::exchange (current, digest)) {}
        ~Scope() { current = previous; }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        MidiBlockDigest* const previous;
    };

private:
    static inline thread_local MidiBlockDigest* current = nullptr;

    juce::MidiBuffer summarised;
    Summary summary;
    bool holdsSummary = false;
};

} // namespace spinroll
