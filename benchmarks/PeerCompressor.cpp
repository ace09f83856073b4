/*
 * Hosts one LADSPA stereo compressor inside the benchmark process. The constructor opens the
 * library, finds the plug-in by its label and joins the control ports to stored default values
 * once; process() joins the audio ports anew for each block, runs the plug-in into a buffer of its
 * own and copies the result back. `instance` stays null when any step of loading fails, and
 * process() then leaves the block as it is. Without the LADSPA header the class is built from
 * empty stubs.
 */
#include "PeerCompressor.h"

#if __has_include(<ladspa.h>)
#include <dlfcn.h>
#include <ladspa.h>
#define SPINROLL_HAS_LADSPA 1
#else
#define SPINROLL_HAS_LADSPA 0
#endif

#include <vector>

namespace spinroll
{

#if SPINROLL_HAS_LADSPA
namespace
{
constexpr const char* libraryPath = "/usr/lib/ladspa/ZamCompX2-ladspa.so";

/** The value that a host gives a control port which nobody has touched. */
LADSPA_Data defaultValueOf (const LADSPA_PortRangeHint& range, double sampleRate)
{
    const auto hints = range.HintDescriptor;
    // With this hint the bounds are multiples of the sample rate: an upper bound of 0.5 means
    // 24000 at 48 kHz.
    const auto scale = LADSPA_IS_HINT_SAMPLE_RATE (hints) ? (float) sampleRate : 1.0f;
    const auto lower = range.LowerBound * scale, upper = range.UpperBound * scale;
    const auto between = [&] (float proportion)
    {
        // Halfway between 20 and 20000 is 632 on the logarithmic scale and 10010 on the linear
        // one, which also serves when the lower bound has no logarithm.
        if (LADSPA_IS_HINT_LOGARITHMIC (hints) && lower > 0.0f)
            return std::exp (std::log (lower) * (1.0f - proportion) + std::log (upper) * proportion);

        return lower * (1.0f - proportion) + upper * proportion;
    };

    switch (hints & LADSPA_HINT_DEFAULT_MASK)
    {
        case LADSPA_HINT_DEFAULT_MINIMUM: return lower;
        case LADSPA_HINT_DEFAULT_LOW: return between (0.25f);
        case LADSPA_HINT_DEFAULT_MIDDLE: return between (0.5f);
        case LADSPA_HINT_DEFAULT_HIGH: return between (0.75f);
        case LADSPA_HINT_DEFAULT_MAXIMUM: return upper;
        case LADSPA_HINT_DEFAULT_0: return 0.0f;
        case LADSPA_HINT_DEFAULT_1: return 1.0f;
        case LADSPA_HINT_DEFAULT_100: return 100.0f;
        case LADSPA_HINT_DEFAULT_440: return 440.0f;
        default: return LADSPA_IS_HINT_BOUNDED_BELOW (hints) ? lower : 0.0f;
    }
}
} // namespace

struct PeerCompressor::Library
{
    ~Library()
    {
        if (handle != nullptr)
            dlclose (handle);
    }

    void* handle = dlopen (libraryPath, RTLD_NOW | RTLD_LOCAL);
    const LADSPA_Descriptor* descriptor = nullptr;
    std::vector<LADSPA_Data> controls;
    std::vector<int> audioInputs, audioOutputs;
};

PeerCompressor::PeerCompressor (double sampleRate, int blockSize)
    : library (std::make_unique<Library>()), sidechain (1, blockSize), output (2, blockSize)
{
    // Cleared once for good, since the plug-in only reads from it.
    sidechain.clear();

    if (library->handle == nullptr)
        return;

    const auto descriptorAt = (LADSPA_Descriptor_Function) dlsym (library->handle, "ladspa_descriptor");

    for (unsigned long index = 0; descriptorAt != nullptr && descriptorAt (index) != nullptr; ++index)
        if (juce::String (descriptorAt (index)->Label) == name)
            library->descriptor = descriptorAt (index);

    const auto* descriptor = library->descriptor;

    if (descriptor == nullptr
        || (instance = descriptor->instantiate (descriptor, (unsigned long) sampleRate)) == nullptr)
        return;

    // Sized once, before any port is joined: the plug-in keeps pointers to these elements, and a
    // later resize could move them.
    library->controls.resize (descriptor->PortCount);

    for (unsigned long port = 0; port < descriptor->PortCount; ++port)
    {
        const auto kind = descriptor->PortDescriptors[port];

        if (LADSPA_IS_PORT_CONTROL (kind))
        {
            library->controls[port] = defaultValueOf (descriptor->PortRangeHints[port], sampleRate);
            descriptor->connect_port (instance, port, &library->controls[port]);
        }
        else if (LADSPA_IS_PORT_INPUT (kind))
        {
            library->audioInputs.push_back ((int) port);
        }
        else
        {
            library->audioOutputs.push_back ((int) port);
        }
    }

    if (descriptor->activate != nullptr)
        descriptor->activate (instance);
}

// The instance is cleaned up in the body, before the `library` member goes and closes the code
// that does the cleaning.
PeerCompressor::~PeerCompressor()
{
    if (instance == nullptr)
        return;

    if (library->descriptor->deactivate != nullptr)
        library->descriptor->deactivate (instance);

    library->descriptor->cleanup (instance);
}

void PeerCompressor::process (juce::AudioBuffer<float>& block) noexcept
{
    if (instance == nullptr)
        return;

    const auto* descriptor = library->descriptor;
    // A block longer than the prepared size is compressed only in its first part, as the output
    // holds no more.
    const auto numSamples = std::min (block.getNumSamples(), output.getNumSamples());

    // Inputs beyond the stereo pair are the side chain, which a plain insert leaves silent.
    for (size_t input = 0; input < library->audioInputs.size(); ++input)
        descriptor->connect_port (instance, (unsigned long) library->audioInputs[input],
                                  input < 2 ? block.getWritePointer ((int) input) : sidechain.getWritePointer (0));

    // A separate output is used because a LADSPA plug-in need not support working in place. Any
    // output past the second would write over the right channel's.
    for (size_t channel = 0; channel < library->audioOutputs.size(); ++channel)
        descriptor->connect_port (instance, (unsigned long) library->audioOutputs[channel],
                                  output.getWritePointer ((int) std::min<size_t> (channel, 1)));

    descriptor->run (instance, (unsigned long) numSamples);

    for (int channel = 0; channel < 2; ++channel)
        block.copyFrom (channel, 0, output, channel, 0, numSamples);
}
#else
// Still a complete type, which the unique_ptr needs in order to compile its deletion.
struct PeerCompressor::Library
{
};

PeerCompressor::PeerCompressor (double, int) {}
PeerCompressor::~PeerCompressor() = default;
void PeerCompressor::process (juce::AudioBuffer<float>&) noexcept {}
#endif

} // namespace spinroll
