/*
 * Feeds a deck the change in a ramped drag distance at each timer tick. The running timer also
 * marks a drag in progress, and startScratching() leaves it stopped when there is no deck.
 */
#include "turntable/MouseScratcher.h"

#include "turntable/Turntable.h"

namespace spinroll
{
namespace
{
constexpr int tickMs = 5;
constexpr int ticksPerMove = 6;
} // namespace

MouseScratcher::MouseScratcher (Turntable* deckToScratch) : deck (deckToScratch)
{
    distanceRamp.reset (ticksPerMove);
}

MouseScratcher::~MouseScratcher()
{
    stopScratching();
}

void MouseScratcher::startScratching (float distance)
{
    if (deck == nullptr)
        return;

    distanceRamp.setCurrentAndTargetValue (distance);
    deck->setMouseScratch (0.0f);
    deck->setMouseScratching (true);
    startTimer (tickMs);
}

void MouseScratcher::adjustMouseDistance (float distance)
{
    distanceRamp.setTargetValue (distance);
}

void MouseScratcher::stopScratching()
{
    if (! isTimerRunning())
        return;

    stopTimer();
    deck->setMouseScratching (false);
}

void MouseScratcher::timerCallback()
{
    const auto before = distanceRamp.getCurrentValue();
    // A move of 36 pixels from rest ramps by 6 a tick, so the deck gets 1 for six ticks and then
    // 0.
    deck->setMouseScratch ((distanceRamp.getNextValue() - before) / (float) ticksPerMove);
}
} // namespace spinroll
