/*
 * Holds a deck's parameters and turns their changes into actions on the linked players, the slicer
 * and the live stream. Changes arrive in parameterValueChanged(), which hands them to one function
 * per group of controls; these often set further parameters, so a single press can pass through
 * several of them. Sync is a state derived from speed, shifts, slicer and phase: resync() brings
 * these back to the host's, and isSynced() checks them and lights the button. The rest draws the
 * level overview and stores the deck under its index in the manager's settings and scenes.
 */
#include "turntable/Turntable.h"

#include "online/LibraryManager.h"
#include "sampler/SamplePlayer.h"
#include "turntable/DisplayLevel.h"
#include "turntable/MeterPhase.h"
#include "turntable/ParamSetup.h"
#include "turntable/ScratchableStream.h"
#include "turntable/TurntableEffectsHost.h"
#include "turntable/TurntableManager.h"
#include "turntable/TurntableMidiAdaptor.h"
#include "turntable/VinylAdaptor.h"
#include "ui/widgets/FloatingWindows.h"

namespace spinroll
{
namespace
{
using PressMode = MidiParam::PressMode;
using SaveMode = MidiParam::SaveMode;

constexpr int focusPollMs = 100;

juce::ValueTree getNumberedChild (juce::ValueTree& parent, const char* prefix, int index)
{
    return parent.getOrCreateChildWithName (prefix + juce::String (index), nullptr);
}
} // namespace

Turntable::Turntable (TurntableManager* owner) : manager (owner), vinylAdaptor (std::make_unique<VinylAdaptor> (*this))
{
    inNode.setNodeName ("turntable");
    outNode.mute.makeSwitch (PressMode::momentary);
    outNode.volume.getParam()->setRealTime (true);

    addTransportParams();
    addPerformanceParams();
    // Parameters are addressed by their position, so the order of the add calls has to match
    // DeckParam. One added here without its entry there would shift the meaning of those behind
    // it. The assertion catches a wrong count, not a wrong order.
    jassert (getNumParams() == DeckParam::numParams);
    // Needs the parameters above, as it looks them up by index.
    loadTriggerIcons();

    midiAdaptor = std::make_unique<TurntableMidiAdaptor> (*this);
    setEffectsHost (std::make_unique<TurntableEffectsHost> (*this));
    getEffectsHost()->setName ("Turntable " + juce::String (manager != nullptr ? manager->getNumTurntables() + 1 : 1));

    memberListener.listenTo ({ vinylAdaptor.get() });
    startTimer (focusPollMs);
    initParams();
}

Turntable::~Turntable()
{
    // Loads and the timer are stopped first, so that neither calls into a deck that is being taken
    // apart.
    stopLoadThreads();
    stopTimer();
    FloatingWindows::closeAllFor (*this);

    for (auto* parameter : getParams())
        parameter->removeListener (this);
}

// The order of these calls fixes the parameter indices, which addPerformanceParams() continues.
void Turntable::addTransportParams()
{
    using namespace ParamSetup;

    auto& play = addSwitch (*this, "Play", PressMode::toggle);
    play.setDefaultValue (1.0f, true);
    play.setParamValue (1.0f, false);
    addParam ("Stop");
    addSwitch (*this, "syncTrigger", PressMode::toggle).setName ("Sync");

    auto& slip = addSwitch (*this, "slipMode", PressMode::toggle);
    slip.setName ("Sync Lock");
    slip.setParamValue (1.0f, false);

    addParam ("FF");
    addParam ("Rew");
    addSemitones (*this, "Play Speed", 12.0f);

    for (const auto index : { DeckParam::play, DeckParam::sync, DeckParam::slipMode, DeckParam::playSpeed })
        param (index).setSaveMode (SaveMode::hostAndSettings);

    addSwitch (*this, "Touch", PressMode::momentary);
    addParam ({ .id = "freqTarget", .start = -16.0f, .end = 16.0f, .value = 1.0f }).setName ("Scratch");
    addParam ({ .id = "Use Ticks", .value = 1.0f, .defaultValue = 1.0f });
    addSwitch (*this, "Tick Forward", PressMode::momentary);
    addSwitch (*this, "Tick Back", PressMode::momentary);
    addParam ({ .id = "Tempo Shift", .start = 0.5f, .end = 2.0f, .value = 1.0f, .skew = 0.5 });

    auto& pitchShift = addParam ({ .id = "Pitch Shift", .start = 0.5f, .end = 2.0f, .value = 1.0f, .skew = 0.5 });
    pitchShift.setQProps (QuantizeType::pitch, { -24.0f, 24.0f });
    pitchShift.setPitchQuant (MusicalScales::chromatic);
}

void Turntable::addPerformanceParams()
{
    using namespace ParamSetup;

    addCues (*this, true);
    addParam ("Slice Trigger");
    addSliceLength (*this, 1.0f / 64.0f);
    addParam ("Slice Offset");

    // The labels count from 1, while sliceButtonChanged() receives the slice counted from 0.
    for (int slice = 1; slice <= DeckParam::numSlices; ++slice)
        addSwitch (*this, "Slice " + juce::String (slice), PressMode::momentary).setName (juce::String (slice));

    addParam ({ "Sensitivity", 1.0f, 200.0f, 100.0f, 100.0f, "%", 25.0 }).setSaveMode (SaveMode::settingsOnly);

    auto& friction = addParam ({ .id = "Friction", .start = 0.01f, .end = 1.0f, .value = 0.5f, .midPoint = 0.2 });
    friction.setDefaultValue (0.5f, true);
    friction.setSaveMode (SaveMode::settingsOnly);
}

// Has to stay repeatable: the constructor calls it, and loadSettings() does so again once the
// parameters are restored.
void Turntable::loadTriggerIcons()
{
    using namespace ParamSetup;
    using namespace juce::Colours;

    setLook (param (DeckParam::play), green, Icon::playIcon, Icon::playOnIcon);
    setLook (param (DeckParam::stop), cornflowerblue, Icon::stopIcon, Icon::stopOnIcon);
    setLook (param (DeckParam::fastForward), orange, Icon::fastForwardIcon, Icon::fastForwardOnIcon);
    setLook (param (DeckParam::rewind), orange, Icon::rewindIcon, Icon::rewindOnIcon);
    setLook (param (DeckParam::slipMode), goldenrod, Icon::lockIcon, Icon::lockIcon);
    setLook (param (DeckParam::sliceTrigger), gold, Icon::loopIcon, Icon::loopOnIcon);
    setColour (param (DeckParam::sync), goldenrod);

    for (const auto index : { DeckParam::touch, DeckParam::useTicks, DeckParam::tickForward, DeckParam::tickBack })
        setColour (param (index), yellowgreen);
}

void Turntable::connectSamplers (const juce::Array<SamplePlayer*>& players)
{
    samplers = players;
    // An empty list gives null here, which cueChanged() checks for.
    focusedSampler = samplers.getFirst();

    for (auto* player : samplers)
        player->setLinkedTurntable (this);
}

juce::Array<SamplePlayer*> Turntable::getSamplers() const
{
    // The manager's list takes precedence; the deck's own serves only a deck without a manager.
    return manager != nullptr ? manager->getSamplers() : samplers;
}

int Turntable::getIndex() const noexcept
{
    return manager != nullptr ? manager->indexOf (*this) : 0;
}

void Turntable::scanDirectory (const juce::File& folder)
{
    shared->getLibrary().scanDirectory (folder);
}

void Turntable::downloadFile (const juce::URL& link)
{
    shared->getLibrary().downloadFile (link);
}

void Turntable::timerCallback()
{
    auto* player = SamplePlayer::getFocusedSampler();

    // When the focus goes to a player outside this deck, or to none, the last choice stands, so
    // the cue buttons keep their target. contains() has to come before isLinked(), which
    // dereferences the player.
    if (player != focusedSampler && samplers.contains (player) && isLinked (*player))
    {
        focusedSampler = player;
        sendChangeMessage();
    }
}

void Turntable::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == vinylAdaptor.get())
        sendChangeMessage();

    InternalPlugin::changeListenerCallback (source);
}

void Turntable::parameterValueChanged (int index, float value)
{
    // Cases that return send no change message; those that break reach the one at the end.
    switch (index)
    {
        case DeckParam::play: return;
        case DeckParam::stop: return stopPlayers();

        case DeckParam::sync:
            if (value != 0.0f)
                resync();

            // Called for its side effect. If "Sync" is switched off while the deck still matches
            // the host, this switches it on again.
            isSynced();
            return;

        case DeckParam::playSpeed:
            // A changed play speed takes the deck off the host's tempo, so it cannot stay marked
            // as synced.
            if (isOn (DeckParam::playSpeed))
                set (DeckParam::sync, 0.0f);

            return;

        case DeckParam::sliceTrigger:
        case DeckParam::sliceLength: updateSlicer (index == DeckParam::sliceTrigger); break;

        default:
            if (const auto slice = index - DeckParam::firstSlice;
                juce::isPositiveAndBelow (slice, DeckParam::numSlices))
                sliceButtonChanged (slice, value != 0.0f);
            else
                cueChanged (index, value);
    }

    sendChangeMessageSoon();
}

void Turntable::stopPlayers()
{
    // The button is put back to 0 below, and a notification of that change ends here.
    if (! isOn (DeckParam::stop))
        return;

    forEachLinkedPlayer (
        [] (SamplePlayer& player)
        {
            if (player.isPlaying())
                player.stop();
        });

    set (DeckParam::stop, 0.0f);
}

void Turntable::updateSlicer (bool restart)
{
    if (! isOn (DeckParam::sliceTrigger))
    {
        // A length of 0 stands for no slicing. With "Sync Lock" on, the deck then returns to the
        // host's position instead of staying where the slice left it.
        sliceLength = 0.0;

        if (isOn (DeckParam::slipMode))
            resync();

        return;
    }

    const double measure = shared->getMeasureLengthSamples();
    const auto length = valueOf (DeckParam::sliceLength) * measure;

    // Finds how far into a slice the deck is. With a measure of 88,200 samples, a slice length of
    // 0.25, position 0.5 and offset 0.125, sample 55,125 lies 11,025 into a slice of 22,050. A
    // slice shorter than one sample is left out, because fmod() by 0 gives NaN. A mere change of
    // length keeps the position.
    if (restart && length >= 1.0)
        slicePosition = std::fmod (std::trunc ((measurePosition + valueOf (DeckParam::sliceOffset)) * measure),
                                   std::trunc (length));

    sliceLength = length;
    set (DeckParam::sync, 0.0f);
}

void Turntable::cueChanged (int index, float value)
{
    auto* player = getFocusedSampler();

    // Only a full press counts, so releases do nothing. Parameters without a case of their own
    // also end up here, and match neither range below.
    if (value != 1.0f || player == nullptr)
        return;

    if (juce::isPositiveAndBelow (index - DeckParam::firstCue, DeckParam::numCues))
        player->pressCue (index - DeckParam::firstCue);
    else if (juce::isPositiveAndBelow (index - DeckParam::firstClearCue, DeckParam::numCues))
        player->setCuePoint (index - DeckParam::firstClearCue, SamplePlayer::unsetCue);
}

void Turntable::sliceButtonChanged (int slice, bool isPressed)
{
    // A load announces every parameter, which must not count as eight releases.
    if (! isPressed && ! heldSlices[(size_t) slice])
        return;

    heldSlices[(size_t) slice] = isPressed;
    // With eight slices, the fourth button has index 3 and stands for 0.375 of the measure.
    const auto fraction = (float) slice / (float) DeckParam::numSlices;

    forEachLinkedPlayer (
        [fraction] (SamplePlayer& player)
        {
            if (player.isPlaying())
                player.skipToMeasurePos (fraction);
        });

    // updateSlicer() reads the position and the offset when the trigger goes on, so both are set
    // before it.
    measurePosition = fraction;
    set (DeckParam::sliceOffset, fraction);
    set (DeckParam::sliceTrigger, isPressed ? 1.0f : 0.0f);
}

float Turntable::getHostPhase() const
{
    return (float) CalculateMeterPercentage (shared->getTransport().getPosition());
}

double Turntable::getMeasureLength() const noexcept
{
    // The measure that the host's phase counts, so that a synced deck keeps to it. Without a time signature that is
    // two beats, where the shared measure lasts 44100 samples at any rate and tempo.
    return shared->getMeasureLengthOfPhase();
}

void Turntable::resync()
{
    // Looping players are realigned even if the deck itself proves to be in sync just below.
    forEachLinkedPlayer (
        [] (SamplePlayer& player)
        {
            if (player.getPlayMode() == SamplePlayer::PlayMode::Loop)
                player.resync();
        });

    if (isSynced())
        return;

    snapToNormalSpeed = true;

    if (linkedStream != nullptr)
        linkedStream->resync();

    // From here on the conditions that isSynced() tests are met one by one: normal pitch, tempo
    // and speed, the host's phase, and no slicer. A condition added there needs its counterpart
    // here.
    outNode.mute.setParamValue (0.0f);
    set (DeckParam::pitchShift, 1.0f);
    set (DeckParam::tempoShift, 1.0f);
    set (DeckParam::playSpeed, 0.0f);
    measurePosition = getHostPhase();
    set (DeckParam::sliceTrigger, 0.0f);
}

// More than a query: on a match it also switches "Sync" on, and otherwise it leaves the button
// alone. The phase is compared exactly, which works when measurePosition holds the very value that
// getHostPhase() returns, as resync() stores it.
bool Turntable::isSynced()
{
    const auto matchesHost = ! isOn (DeckParam::playSpeed) && valueOf (DeckParam::tempoShift) == 1.0f
                             && valueOf (DeckParam::pitchShift) == 1.0f && ! isOn (DeckParam::sliceTrigger)
                             && measurePosition == getHostPhase();

    if (matchesHost)
        set (DeckParam::sync, 1.0f);

    return matchesHost;
}

// Returns a view of the overview member, so the next call overwrites the points and may move them.
// Without a play head, or with no points asked for, it returns early, which also protects the
// division by the number of points in addPlayerLevels().
std::span<const float> Turntable::updateArray (int numPoints, float measures)
{
    overview.assign ((size_t) std::max (0, numPoints), 0.0f);

    if (overview.empty() || ! hasPlayHead())
        return overview;

    const auto windowLength = (int) (measures * (float) shared->getMeasureLengthSamples());
    auto aPlayerSounds = false;
    // The compound assignment still calls addPlayerLevels() after one player has been found to
    // sound, so the levels of several players add up.
    forEachLinkedPlayer ([&] (SamplePlayer& player) { aPlayerSounds |= addPlayerLevels (player, windowLength); });

    // The live input is drawn only when no player covers it.
    if (linkedStream != nullptr && ! aPlayerSounds)
        linkedStream->addToRMSArray (overview, windowLength);

    // Comes last, because the sums need plain levels and not display values.
    std::ranges::transform (overview, overview.begin(), toDisplayLevel);
    return overview;
}

bool Turntable::addPlayerLevels (SamplePlayer& player, int windowLength)
{
    const double length = player.getClipLength();

    // An empty clip is refused, as a position cannot be wrapped into a length of 0.
    if (! player.isPlaying() || length == 0.0)
        return false;

    const auto step = windowLength / (int) overview.size();
    const auto isLoop = player.getPlayMode() == SamplePlayer::PlayMode::Loop;
    // Centres the window on the play position. At 10,000 with a window of 88,200 and 200 points,
    // it starts at -34,100 in steps of 441. The first 78 points then lie before the clip: a loop
    // fills them from its end, another player leaves them as they are.
    auto position = player.getPlayPosition() - windowLength / 2;

    for (auto& level : overview)
    {
        if (isLoop || (position >= 0.0 && position <= length))
            level += player.getCachedRMS ((int) wrapPosition (position, length), step, -1);

        position += step;
    }

    // Not the same as having added levels: a player whose position is outside its sample may still
    // have drawn the part in view, and the live stream is then added as well.
    return player.PosIsInSample();
}

void Turntable::saveSettings (juce::ValueTree managerSettings)
{
    // Settings belong to the deck's index, not to the deck itself. A ValueTree refers to shared
    // data, so the child created here appears in the caller's tree although the parameter is a
    // copy.
    const auto own = getNumberedChild (managerSettings, "turntable", getIndex());
    midiAdaptor->saveSettings (own);
    vinylAdaptor->saveSettings (own);
    ObjectWithParamArray::saveSettings (managerSettings);
    getEffectsHost()->saveMap (own);
    outNode.saveSettings (own);
}

void Turntable::loadSettings (juce::ValueTree managerSettings)
{
    // Each part must be given the same tree as in saveSettings(), the manager's or the deck's own,
    // to find its values again.
    const auto own = getNumberedChild (managerSettings, "turntable", getIndex());
    vinylAdaptor->loadSettings (own);
    midiAdaptor->loadSettings (own);
    ObjectWithParamArray::loadSettings (managerSettings);
    getEffectsHost()->loadMap (own);
    outNode.loadSettings (own);
    loadTriggerIcons();
}

void Turntable::saveScene (juce::ValueTree managerScene)
{
    // The name is capitalised here and not in the settings. Names in a ValueTree are
    // case-sensitive, so changing either would leave stored data unfound.
    const auto own = getNumberedChild (managerScene, "Turntable", getIndex());
    outNode.saveScene (own);
    getEffectsHost()->saveEffectsChain (own);
    ObjectWithParamArray::saveScene (own);
    enabled.saveScene (own);
}

void Turntable::loadScene (juce::ValueTree managerScene)
{
    const auto own = getNumberedChild (managerScene, "Turntable", getIndex());
    outNode.loadScene (own);
    getEffectsHost()->loadEffectsChain (own);
    enabled.setParamValue (1.0f);
    ObjectWithParamArray::loadScene (own);
    // These have to follow the loading of the parameters, which could otherwise bring back a
    // stored value for them.
    set (DeckParam::sync, 1.0f);

    // A deck that comes back in sync comes back at speed. A new deck is still at rest, and the low-pass after its ramp
    // would make its first blocks far slower than normal, which drops "Sync" again.
    arriveAtNormalSpeed = true;
    // Slicer, speed and touch are states of the moment, and the first two would also contradict
    // the "Sync" set above.
    set (DeckParam::sliceTrigger, 0.0f);
    set (DeckParam::playSpeed, 0.0f);
    set (DeckParam::touch, 0.0f);
}
} // namespace spinroll
