#include "effect_ui/EditorScreen.h"
#include "effects/time/GlitchProcessor.h"

namespace spinroll::test
{
TEST (SpaceGlitchEditorScreens, GlitchMachine)
{
    using P = GlitchProcessor::Param;
    EditorScreen<GlitchProcessor> screen;
    screen.set (P::repeats, 4.0f);
    screen.set (P::reverseChance, 30.0f);

    for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
        screen.effect.getSequencer().setProbability (step, step % 4 == 2 ? 0.9f : 0.1f * static_cast<float> (step % 3));

    screen.play (3.0, "space-glitch-machine");
}
} // namespace spinroll::test
