#pragma once

#include "support/DeferredCall.h"
#include "turntable/JogSpeed.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace spinroll
{
/** Reads the platter of a Hercules DJControl Inpulse T7, which sends a coarse 7-bit position and then a fine 14-bit
    one, and lights its play buttons. Audio thread only, except where a function says otherwise.
*/
class HerculesT7
{
public:
    /** Before audio starts. Without this the buttons stay dark. */
    void openLedOutput();

    /** Returns true when the block held a word from the platter. */
    bool process (const juce::MidiBuffer&, int numSamples, float sampleRate, JogSpeed&);
    void forgetPosition() noexcept { lastPosition = 0; }

    /** Any thread. Lights play button 1 or 2, or puts it out. */
    void playPauseDeck (bool on, int button) noexcept;

private:
    void readCoarse (int position, int samplesSinceLast) noexcept;
    std::optional<float> readFine (int position, float sampleRate, const JogSpeed&) noexcept;
    void addToGap (int numSamples) noexcept;
    void sendLedState();

    int lastPosition = 0, lastFine = 0;
    int coarseDelta = 1, previousCoarse = 1;
    int jogGap = 0, previousGap = 0; ///< samples between coarse messages
    bool stable = true;

    std::unique_ptr<juce::MidiOutput> ledOutput;
    std::atomic<bool> playLedState { false };
    std::atomic<int> ledButton { 1 };
    DeferredCall ledChanged { [this] { sendLedState(); } };
};
} // namespace spinroll
