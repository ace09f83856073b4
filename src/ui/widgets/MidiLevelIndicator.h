#pragma once

#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
class InternalPlugin;

/** A column of dots that light up with a processor's MIDI traffic. The processor must outlive it. */
class MidiLevelIndicator : public SyncRepaintComponent
{
public:
    enum class Direction
    {
        in,
        out
    };

    explicit MidiLevelIndicator (InternalPlugin* source, Direction shown = Direction::in);

    void paint (juce::Graphics&) override;

private:
    float getLevel() const noexcept;

    InternalPlugin* processor;
    Direction direction;
};
} // namespace spinroll
