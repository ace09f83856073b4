#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace spinroll
{

/** Another maker's stereo compressor, loaded from its LADSPA library, as a yardstick that moves with the machine: a
    scenario's cost divided by this one's, measured in the same run, says much the same on a busy machine as on an
    idle one.

    Empty when the library is not installed (Debian's zam-plugins) or the build lacks the LADSPA header.
*/
class PeerCompressor
{
public:
    PeerCompressor (double sampleRate, int blockSize);
    ~PeerCompressor();

    bool isLoaded() const noexcept { return instance != nullptr; }

    /** Compresses the first two channels of `block` in place, as a host would with its controls at their defaults. */
    void process (juce::AudioBuffer<float>& block) noexcept;

    static constexpr const char* name = "ZamCompX2";

private:
    struct Library;

    std::unique_ptr<Library> library;
    void* instance = nullptr;
    juce::AudioBuffer<float> sidechain, output;
};

} // namespace spinroll
