#pragma once

#include "ui/widgets/QM_IconComboBox.h"

namespace spinroll
{
class WaveGenerator;

/** A choice of wave shapes, drawn by a generator of its own so that each looks like the sound it makes. */
class WaveformComboBox : public QM_IconComboBox,
                         private juce::ChangeListener
{
public:
    explicit WaveformComboBox (const juce::String& name = {});
    ~WaveformComboBox() override;

    /** Takes over another generator's settings and redraws the icons with them. */
    void matchWaveGen (WaveGenerator* other);

    void setSkew (float skew);
    void setPhase (float phase);
    void setStereo (bool stereo);
    void setHardSync (bool hardSync);
    void setToneOffset (float semitones);

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { redrawIcons(); }
    void redrawIcons();

    std::unique_ptr<WaveGenerator> generator;
};
} // namespace spinroll
