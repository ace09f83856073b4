/*
 * Shows an effect's parameters as a plain grid of knobs, for effects that need no layout of their
 * own. The constructor asks for a size that fits full rows, and resized() wraps the knobs again
 * for the width it really gets.
 */
#include "effect_ui/EffectEditor.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/time/DelayProcessor.h"
#include "effects/time/ReverbProcessor.h"
#include "effects/tone/BitCrusherProcessor.h"

namespace spinroll
{
namespace
{
/** A knob for every parameter, in rows: the view of an effect whose own editor is not written yet. */
class PlainEffectUI : public EffectEditor
{
public:
    explicit PlainEffectUI (InternalPlugin& processor)
        : EffectEditor (processor), numKnobs (processor.getParams().size())
    {
        // Rounds up, so 7 knobs take 2 rows and ask for 480 by 160. An effect without parameters
        // still gets the height of one row.
        const int rows = (numKnobs + knobsPerRow - 1) / knobsPerRow;
        setNaturalSize (knobsPerRow * cell, juce::jmax (1, rows) * cell);
    }

    void resized() override
    {
        // At least one column keeps the division below valid in a view narrower than a cell. A
        // width of 250 gives 3 columns, so knob 7 goes to column 1 of row 2.
        const int columns = juce::jmax (1, juce::jmin (knobsPerRow, getWidth() / cell));

        for (int i = 0; i < numKnobs; ++i)
            slider (i).setBounds ((i % columns) * cell, (i / columns) * cell, cell, cell);
    }

private:
    static constexpr int knobsPerRow = 6;
    static constexpr int cell = 80;

    int numKnobs;
};
} // namespace

#define SPINROLL_PLAIN_EDITOR(Effect)                                                                                  \
    juce::Component* Effect::createNativeUI()                                                                          \
    {                                                                                                                  \
        return new PlainEffectUI (*this);                                                                              \
    }

SPINROLL_PLAIN_EDITOR (BitCrusherProcessor)
SPINROLL_PLAIN_EDITOR (CompressorProcessor)
SPINROLL_PLAIN_EDITOR (DelayProcessor)
SPINROLL_PLAIN_EDITOR (ReverbProcessor)

juce::AudioProcessorEditor* CompressorProcessor::createEditor()
{
    // The qualified name calls the base class's version; without it this would call itself.
    return InternalPlugin::createEditor();
}

} // namespace spinroll
