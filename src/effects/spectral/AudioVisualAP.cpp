#include "effects/spectral/AudioVisualAP.h"

namespace spinroll
{
namespace
{
constexpr int unpreparedResolution = 4096;
}

AudioVisualAP::AudioVisualAP() : InternalEffect (INTERNAL_PLUGIN_TYPE::audioVisual)
{
    analyser.setResolution (unpreparedResolution);
    analyser.setRecordMeasure (true);

    // Made last, since the next change of the resolution starts its thread, and that should be the preparation.
    history = std::make_unique<FFT_History> (&analyser);
    embed ({ &analyser });
    initParams();
}

AudioVisualAP::~AudioVisualAP()
{
    stopLoadThreads();
}

void AudioVisualAP::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
}

void AudioVisualAP::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (shared->getSampleRate() > 0.0)
        analyser.processBlock (buffer, midi);
}

} // namespace spinroll
