#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/graphs/OscScope.h"

namespace spinroll
{
class AudioVisualAP;
class FFTGraphView;
class Spectrogram;

/** The visualiser's editor: a scope of its output, its spectrum or its spectrogram, filling the editor at any size,
    with a choice of the three at the top. Every editor opens on the scope.
*/
class AudioVisualUI : public EffectEditor
{
public:
    enum View
    {
        input = 1,
        fft,
        histogram
    };

    explicit AudioVisualUI (AudioVisualAP& processor);
    ~AudioVisualUI() override;

    /** Shows the chosen view and hides the others. */
    void refreshUI() override;

    void resized() override;

private:
    std::unique_ptr<FFTGraphView> spectrumView;
    OscScope scope;
    std::unique_ptr<Spectrogram> spectrogram;
    juce::ComboBox viewSelector;
};

} // namespace spinroll
