#pragma once

#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
class Turntable;

/** Plots a deck's latest speeds, the newest on the right. */
class TT_FreqGraph : public SyncRepaintComponent
{
public:
    explicit TT_FreqGraph (Turntable& deckToShow) : deck (deckToShow) {}

    void paint (juce::Graphics&) override;

private:
    Turntable& deck;
};
} // namespace spinroll
