#include "effect_ui/StutterUI.h"
#include "effects/TempoRig.h"
#include "effects/modulated/RingModProcessor.h"
#include "effects/spectral/ConvolutionProcessor.h"
#include "effects/time/GaterProcessor.h"
#include "effects/time/GrainProcessor.h"
#include "effects/time/StutterProcessor.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
/** A drum-like loop: a burst of noise on every eighth note, each dying away. */
Signal beats (double seconds)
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
} // namespace

TEST (RhythmEditorScreens, Stutter)
{
    EditorScreen<StutterProcessor> screen;
    screen.effect.param (BarRepeater::engaged).setValue (1.0f);
    screen.play (2.5, "rhythm-stutter");
}

TEST (RhythmEditorScreens, Grain)
{
    EditorScreen<GrainProcessor> screen;
    screen.set (BarRepeater::position, 40.0f);
    screen.play (2.5, "rhythm-grain");
}

TEST (RhythmEditorScreens, ChanceGate)
{
    EditorScreen<GaterProcessor> screen;

    for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
        screen.effect.getSequencer().setProbability (step,
                                                     step % 4 == 0 ? 1.0f : 0.15f * static_cast<float> (step % 4));

    screen.play (1.0, "rhythm-chance-gate");
}

TEST (RhythmEditorScreens, RingModulator)
{
    EditorScreen<RingModProcessor> screen;
    screen.effect.enabled.setParamValue (1.0f);
    screen.set (RingModProcessor::chorusEnable, 1.0f);
    screen.play (2.0, "rhythm-ring-modulator", { 640, 460 });
    screen.play (2.0, "rhythm-ring-modulator-compact", { 400, 300 });
}

TEST (RhythmEditorScreens, Convolver)
{
    EditorScreen<ConvolutionProcessor> screen;
    screen.play (0.5, "rhythm-convolver");
}
} // namespace spinroll::test
