/*
 * Turns crossfader and cut-button MIDI into a volume curve for each block, then has the decks
 * render with it. The cuts are written into the crossfader's timed points first, because the curve
 * is built from those points. The position from before a cut stays in savedCrossfade, across
 * blocks if need be, until the last held button is released. Settings and scenes reach the decks
 * through child trees named here.
 */
#include "turntable/TurntableManager.h"

#include "effects_host/EffectsHost.h"
#include "sampler/SamplePlayer.h"
#include "support/MidiCopy.h"
#include "turntable/TimedPoints.h"

namespace spinroll
{
namespace
{
// Indexed by button. The array's size follows numCutButtons, so a button added without an entry
// here would get 0, the left end.
constexpr std::array<float, TurntableManager::numCutButtons> cutPositions { 0.0f, 0.5f, 1.0f };

// These names are stored: after a change, loading would not find the old child and would start
// from a new, empty one.
const juce::Identifier settingsType { "ttManager" }, sceneType { "turntableManager" };

std::unique_ptr<MidiParam> makeCutButton (int index)
{
    juce::Path arrow;
    arrow.startNewSubPath (0.0f, 0.0f);
    arrow.lineTo (5.0f, 7.0f);
    arrow.lineTo (10.0f, 0.0f);

    auto button = std::make_unique<MidiParam> ("crossPoint" + juce::String (index));
    button->makeSwitch (MidiParam::PressMode::momentary);
    button->getParam()->setRealTime (true);
    button->getParam()->setIconPaths (arrow);
    button->getParam()->setColor (juce::Colours::goldenrod, false);
    return button;
}
} // namespace

TurntableManager::TurntableManager()
{
    crossfade.setSaveMode (MidiParam::SaveMode::hostAndSettings);
    crossfade.getParam()->setRealTime (true);
    crossfadeCurve.setSaveMode (MidiParam::SaveMode::settingsOnly);
    crossfadeOffset.setSaveMode (MidiParam::SaveMode::settingsOnly);
    focusedTurntable->getReferenceName() = "focused turntable";
    focusedItem->getReferenceName() = "focused item";

    // Adds the buttons in index order, because getCutButton uses the index as the place in the
    // array and does no range check.
    for (int index = 0; index < numCutButtons; ++index)
        cutButtons.add (makeCutButton (index));
}

TurntableManager::~TurntableManager() = default;

void TurntableManager::createTurntables (int count)
{
    for (int i = 0; i < count; ++i)
        turntables.add (std::make_unique<Turntable> (this));

    if (auto* first = turntables.getFirst())
        focusedItem->setEffectsHost (first->getEffectsHost());
}

void TurntableManager::linkSamplers (const juce::OwnedArray<SamplePlayer>& players)
{
    for (auto* player : players)
    {
        // Stores bare pointers: the caller's array keeps ownership, so the players must live as
        // long as this list is used.
        samplers.add (player);
        player->setTurntableManager (this);
    }
}

CrossfaderShape TurntableManager::getCrossfaderShape() const noexcept
{
    return { crossfadeCurve.getParamValue(), crossfadeOffset.getParamValue() };
}

void TurntableManager::prepareToPlay (double newSampleRate, int blockSize)
{
    sampleRate = (int) newSampleRate;
    deckMidi.prepare();
    crossfade.getParam()->getRealTimePoints().reserve (blockSize);

    for (auto* deck : turntables)
        deck->prepareToPlay (newSampleRate, blockSize);
}

void TurntableManager::setPlayHead (juce::AudioPlayHead* playHead)
{
    for (auto* deck : turntables)
        deck->setPlayHead (playHead);
}

void TurntableManager::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    // A block without MIDI moves none of these, and their positions are not worth working out for it.
    if (! midi.isEmpty())
    {
        crossfade.processMidi (midi, unusedMidi, {}, crossfade.getValue());

        for (auto* button : cutButtons)
            button->processMidi (midi, unusedMidi, {}, button->getValue());
    }

    buildCrossfade (block.getNumSamples());

    deckMidi.start();

    for (auto* deck : turntables)
        deck->processBlock (block, deckMidi.next (midi));
}

void TurntableManager::buildCrossfade (int numSamples)
{
    for (int index = 0; index < numCutButtons; ++index)
        applyCutButton (index, numSamples);

    const auto* curve = crossfade.getParam()->buildAutomationCurve (numSamples, sampleRate);

    for (auto* deck : turntables)
        deck->buildVolumeCurve (curve, numSamples);
}

void TurntableManager::applyCutButton (int index, int numSamples)
{
    std::optional<double> pressTime;

    takeTimedPoints (getCutButton (index),
                     [&] (RealTimeCurve point)
                     {
                         if (point.value != 0.0f)
                         {
                             // Keeps the first of several presses: values 1 at 100, 1 at 150 and 0
                             // at 200 make one cut from 100 to 200.
                             pressTime = pressTime.value_or (point.time);
                             return;
                         }

                         // A release with no press in this block ends a cut that an earlier block
                         // began, so only endCut runs for it.
                         if (const auto pressed = std::exchange (pressTime, std::nullopt))
                             startCut (index, *pressed, point.time);

                         endCut (index, point.time);
                     });

    // The button is still held when the block ends, so the cut covers the rest of it.
    if (pressTime)
        startCut (index, *pressTime, numSamples);
}

void TurntableManager::startCut (int index, double pressTime, double releaseTime)
{
    // Saved only if nothing is saved yet. With the fader at 0.3, pressing button 0 and then 2
    // keeps 0.3; releasing 2 goes back to button 0's position, and releasing 0 brings back 0.3.
    savedCrossfade = savedCrossfade.value_or (crossfade.getValue());
    // Clears the fader's own points before adding the cut's point, which lies at the start of the
    // same span.
    crossfade.getParam()->clearRealTimeData (pressTime, releaseTime);
    moveCrossfade (cutPositions[(size_t) index], pressTime);
}

void TurntableManager::endCut (int index, double time)
{
    // Another held button takes over, the lowest index first, and the saved position stays for the
    // last release.
    for (int other = 0; other < numCutButtons; ++other)
        if (other != index && getCutButton (other).isOn())
            return moveCrossfade (cutPositions[(size_t) other], time);

    if (const auto saved = std::exchange (savedCrossfade, std::nullopt))
        moveCrossfade (*saved, time);
}

void TurntableManager::moveCrossfade (float position, double time)
{
    crossfade.setParamValue (position);
    crossfade.getParam()->addRealTimePoint (crossfade.getParamValue(), (float) time);
}

void TurntableManager::saveSettings (juce::ValueTree settings)
{
    const auto own = settings.getOrCreateChildWithName (settingsType, nullptr);

    for (const auto* param : { &crossfadeCurve, &crossfadeOffset, &crossfade })
        param->saveSettings (own);

    for (auto* deck : turntables)
        deck->saveSettings (own);
}

void TurntableManager::loadSettings (juce::ValueTree settings)
{
    const auto own = settings.getOrCreateChildWithName (settingsType, nullptr);
    crossfade.loadSettings (own);

    for (auto* button : cutButtons)
        button->loadMap (own);

    for (auto* deck : turntables)
        deck->loadSettings (own);

    crossfadeCurve.loadSettings (own);
    crossfadeOffset.loadSettings (own);
    // Comes after the loading, so the fader starts in the middle whatever position was stored.
    crossfade.setParamValue (0.5f);
}

void TurntableManager::saveScene (juce::ValueTree scene)
{
    // The first pass may create the child; later passes find it, so the decks share one tree.
    for (auto* deck : turntables)
        deck->saveScene (scene.getOrCreateChildWithName (sceneType, nullptr));
}

void TurntableManager::loadScene (juce::ValueTree scene)
{
    for (auto* deck : turntables)
        deck->loadScene (scene.getOrCreateChildWithName (sceneType, nullptr));
}
} // namespace spinroll
