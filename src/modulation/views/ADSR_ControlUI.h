#pragma once

#include "modulation/views/ADSR_GenGraph.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** An envelope's graph above its four knobs, for editors to embed. The envelope must outlive it.

    Registered as the envelope's change listener, it greys "Decay" and "Sustain" while the envelope has no decay.
*/
class ADSR_ControlUI : public ColorShiftingComponent,
                       public juce::ChangeListener
{
public:
    explicit ADSR_ControlUI (ADSRMod* envelopeToShow);

    void setADSR (ADSRMod* envelopeToShow);

    void paint (juce::Graphics&) override { refreshColors(); }
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    std::array<QM_Slider*, 4> getKnobs() noexcept { return { &attack, &decay, &sustain, &release }; }

    ADSRMod* envelope = nullptr;
    ADSR_GenGraph graph { nullptr };
    QM_Slider attack, decay, sustain, release;
};
} // namespace spinroll
