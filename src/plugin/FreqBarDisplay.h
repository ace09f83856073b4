#pragma once

#include "core/params/MidiParam.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{

/** Shows a deck's speed as a bar from the centre: to the right when faster than normal, to the left when slower. */
class FreqBarDisplay : public SyncRepaintComponent
{
public:
    /** The parameter must outlive the bar. */
    explicit FreqBarDisplay (const MidiParam& deckSpeed);

    void paint (juce::Graphics&) override;

private:
    const MidiParam& speed;
};

} // namespace spinroll
