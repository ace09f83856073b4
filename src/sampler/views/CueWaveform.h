#pragma once

#include "sampler/views/WaveformViewer.h"

namespace spinroll
{
/** A waveform for editing cues: a press picks a cue or a place for a new one, "+" adds it and "-" clears the cue. */
class CueWaveform : public WaveformViewer
{
public:
    explicit CueWaveform (SamplePlayer*);

    /** Gives the first unset cue the picked place. */
    void addCueAtPos();

    /** The picked place as a fraction of the clip, or -1. */
    float getCurrentPosition() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}

private:
    std::optional<int> findCueAt (float x) const;
    void pick (std::optional<int> cue, std::optional<int> x);
    void removeSelectedCue();

    std::optional<int> selectedCue, pendingX;
    juce::TextButton addButton { "+" }, removeButton { "-" };
};
} // namespace spinroll
