/*
 * Sets up an EditorScreen around one effect in each test and plays it under a picture name that no
 * other call uses. The processor is reached as screen.effect, and its parameters or step chances
 * are set before play.
 */
#include "effect_ui/EditorScreen.h"
#include "effect_ui/StutterUI.h"
#include "effects/modulated/RingModProcessor.h"
#include "effects/spectral/ConvolutionProcessor.h"
#include "effects/time/GaterProcessor.h"
#include "effects/time/GrainProcessor.h"
#include "effects/time/StutterProcessor.h"

namespace spinroll::test
{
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

    // Steps 0, 4, 8 and so on are certain, and the three after them rise evenly: steps 4 to 7 get
    // 1, 0.15, 0.3 and 0.45.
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
    // The same screen plays again, so both parameters set above still hold and the two pictures
    // differ in size.
    screen.play (2.0, "rhythm-ring-modulator-compact", { 400, 300 });
}

TEST (RhythmEditorScreens, Convolver)
{
    EditorScreen<ConvolutionProcessor> screen;
    screen.play (0.5, "rhythm-convolver");
}
} // namespace spinroll::test
