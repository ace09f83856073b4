/*
 * Builds the sample player's parameter list and holds its transport, cue, mode and clearing logic.
 * Parameters are found by position, so the constructor adds them in the order of
 * PlayerParam::Index. State that the audio thread shares is either atomic or changed under
 * transportLock. Play modes follow from the clip's length and the user's choice, and refreshMode()
 * brings envelope and sync into line with them. Whatever swaps the samples first makes a
 * ScopedReplacement, which silences and stops the player for as long as it lives.
 */
#include "sampler/SamplePlayer.h"

#include "online/LibraryManager.h"
#include "sampler/SamplePlayerEffectsHost.h"
#include "sampler/SamplePlayerMidiAdaptor.h"
#include "sampler/ScannerPresetUploader.h"
#include "turntable/ParamSetup.h"
#include "turntable/TurntableManager.h"
#include "ui/widgets/FloatingWindows.h"

namespace spinroll
{
namespace
{
using PressMode = MidiParam::PressMode;

// A clip must be longer than this to be a track: at 44100 Hz, 2646000 samples are still a sample
// and 2646001 are a track.
constexpr double longestSampleSeconds = 60.0;
// Shorter clips are not offered loop mode by toggleMode(). With a measure of 88200 samples, a clip
// needs at least 70560.
constexpr double shortestLoopMeasures = 0.8;

// Only ever counts up, so a player built after another was destroyed still gets a new index until
// setIndex() changes it.
std::atomic<int> numPlayersBuilt { 0 };
} // namespace

SamplePlayer::SamplePlayer() : index (numPlayersBuilt++)
{
    // JUCE makes the shared part of weak references on first use, which must not be left to racing threads.
    juce::ignoreUnused (juce::WeakReference<SamplePlayer> (this));

    // Spreads the cues evenly over the clip: 0, 0.125, 0.25 and so on to 0.875.
    for (int cue = 0; cue < numCues; ++cue)
        cuePoints[(size_t) cue] = (float) cue / (float) numCues;

    enabled.setName ("enabled");
    playPoints.reserve (reservedPlayPoints);
    clip.setSampleRate (shared->getSampleRate());

    // The order of these three calls, and of the additions inside them, must match
    // PlayerParam::Index. The assertion below compares only the number of parameters, so two
    // swapped ones would pass it and answer to each other's index.
    addButtonParams();
    addSoundParams();
    addSyncParams();
    jassert (getNumParams() == PlayerParam::numParams);
    initParams();

    midiAdaptor = std::make_unique<SamplePlayerMidiAdaptor> (*this);
    // Must come before the lines below, since setName() and setIndex() both go through the effects
    // host.
    setEffectsHost (std::make_unique<SamplePlayerEffectsHost> (*this));
    getEffectsHost()->setName ("Sampler" + juce::String (getIndex()));
    // The index is already set; this call gives the host its display name, which counts from one:
    // index 0 shows as "Sampler 1".
    setIndex (getIndex());

    // JUCE lets change listeners be added and removed only on the message thread or with its lock
    // held, and a player may be built on another thread.
    const juce::MessageManagerLock forListeners;
    clip.addChangeListener (this);
    recordHelper.addChangeListener (this);
    shared->getLibrary().getApi().addChangeListener (this);
}

SamplePlayer::~SamplePlayer()
{
    uploader.reset();
    stopLoadThreads();
    FloatingWindows::closeAllFor (*this);

    const juce::MessageManagerLock forListeners;

    // The callbacks capture this player, so none may be left pending when its members go.
    for (auto* request : { &focusRequest, &recordRequest, &longPressRequest, &ownershipRequest, &assetRequest })
        request->cancel();

    auto* self = this;
    // Clears the focus only if it is still this player's; another player that has taken it since
    // keeps it. A failed exchange writes the current holder into its first argument, hence the
    // local copy.
    focusedSampler.compare_exchange_strong (self, nullptr);
    shared->getLibrary().getApi().removeChangeListener (this);
    recordHelper.removeChangeListener (this);
    clip.removeChangeListener (this);
    midiAdaptor.reset();
}

void SamplePlayer::addButtonParams()
{
    using namespace ParamSetup;
    using namespace juce::Colours;

    const auto addButton = [this] (const char* id, PressMode mode) -> MidiParam&
    {
        auto& button = addParam (id, twoStateRange());
        button.makeSwitch (mode);
        return button;
    };

    setLook (addParam ("Launch", twoStateRange()), green, Icon::playIcon, Icon::playOnIcon);
    setLook (addButton ("Record", PressMode::toggle), red, Icon::recordIcon, Icon::recordOnIcon);
    setLook (addSwitch (*this, "Play", PressMode::momentary), green, Icon::playIcon, Icon::playOnIcon);
    setLook (addButton ("Stop", PressMode::momentary), blue, Icon::stopIcon, Icon::stopOnIcon);
    setLook (addButton ("Stack", PressMode::toggle), red, Icon::stackIcon, Icon::stackOnIcon);
    addButton ("Clear", PressMode::momentary);
    // Has to fill both cue ranges of the index, numCues play buttons from 6 and numCues clear
    // buttons from 14, so that the volume lands on 22.
    addCues (*this, false);
    param (PlayerParam::stop).setMetaParameter (true);

    const auto makeTrigger = [] (MidiParam& button)
    {
        button.setMetaParameter (true);
        button.getParam()->setRealTime (true);
    };

    makeTrigger (param (PlayerParam::launch));
    makeTrigger (param (PlayerParam::play));

    for (int cue = 0; cue < numCues; ++cue)
    {
        auto& button = param (PlayerParam::firstCue + cue);
        button.setQProps (QuantizeType::unquantized, twoStateRange());
        makeTrigger (button);
    }
}

void SamplePlayer::addSoundParams()
{
    // Listed in the order of the index: volume, pan, mute, solo.
    for (auto* stripParam : { &outNode.volume, &outNode.pan, &outNode.mute, &outNode.solo })
        addAlias ({}, *stripParam);

    // The snapping to 0 or 1 is what makes this a usable factor.
    auto& stackDecay = addParam ("Stack Decay", twoStateRange());
    stackDecay.setMaxRange (0.0f, 100.0f);
    stackDecay.setUnits ("%");
    stackDecay.setSkewFactorFromMidPoint (20.0);

    // The values are normalised places in each parameter's range, not times or levels: 0.02 for
    // the release is 2% of the way along it.
    const auto addEnvelopeParam = [this] (const char* id, MidiParam& source, float normalised)
    {
        auto& alias = addAlias (id, source);
        alias.setDefaultValue (normalised, true);
        alias.updateValue (normalised, false);
    };

    addEnvelopeParam ("Attack", envelope.getAttackParam(), 0.0f);
    addEnvelopeParam ("Decay", envelope.getDecayParam(), 0.0f);
    addEnvelopeParam ("Sustain", envelope.getSustainParam(), 1.0f);
    addEnvelopeParam ("Release", envelope.getReleaseParam(), 0.02f);
}

void SamplePlayer::addSyncParams()
{
    using namespace ParamSetup;
    using namespace juce::Colours;

    // The defaults (tempo 1, no pitch shift) are the player's own: spread linearly over this skewed range, as the tempo
    // panel would set them, a tempo of 1 would not come back, and opening a panel changes no parameter.
    addParam ({ .id = "Tempo", .start = 0.125f, .end = 8.0f, .value = 1.0f, .defaultValue = 1.0f, .skew = 0.4 });
    addSemitones (*this, "PitchSemis", 12.0f).setName ("Pitch");
    addSemitones (*this, "Speed", 24.0f);
    addParam ({ "Freq", -64.0f, 64.0f, 1.0f, 1.0f });
    addParam ({ "Measure Length Base", 0.125f, 32.0f, 1.0f });
    setLook (addParam ("Slice Trigger"), gold, Icon::loopIcon, Icon::loopOnIcon);
    addSliceLength (*this, 0.25f);
    addParam ("Slice Offset");
    setColour (addSwitch (*this, "Resync", PressMode::toggle), gold);

    auto& position = addSwitch (*this, "Sync Position", PressMode::toggle);
    position.setDefaultValue (1.0f, true);
    setColour (position, white);

    auto& lock = addSwitch (*this, "Sync Lock", PressMode::toggle);
    lock.setDefaultValue (1.0f, true);
    lock.setParamValue (1.0f, false);
    setLook (lock, gold, Icon::lockIcon, Icon::lockIcon);
}

void SamplePlayer::showOnButton (int at, bool on)
{
    // Without this check every call would send a change message, even when the button already
    // shows the state.
    if (param (at).isOn() == on)
        return;

    param (at).getParam()->applyValue (on ? 1.0f : 0.0f);
    param (at).sendChangeMessageSoon();
}

//==============================================================================
void SamplePlayer::setIndex (int newIndex)
{
    index = newIndex;
    getEffectsHost()->setHostDisplayName ("Sampler " + juce::String (newIndex + 1));
}

TurntableManager* SamplePlayer::getTurntableManager() const noexcept
{
    // Read once into a local, so that another thread's setTurntableManager() cannot slip a null in
    // between the test and the return.
    auto* own = manager.load();
    return own != nullptr ? own : shared->getTurntableManager();
}

void SamplePlayer::linkToTurntable (int deckIndex)
{
    const auto* decks = getTurntableManager();
    deck = decks != nullptr ? decks->getTurntable (deckIndex) : nullptr;
}

void SamplePlayer::globalFocusChanged()
{
    // Losing the focus changes nothing here, which is why getFocusedSampler() gives the player
    // that had it last.
    if (isFocused())
        focusedSampler = this;
}

//==============================================================================
bool SamplePlayer::isLoaded() const
{
    // The disk is asked about the file only when the clip has no samples.
    return recording || (! clip.isLoading() && (clip.getNumSamples() > 0 || clip.getFile().existsAsFile()));
}

bool SamplePlayer::isPlaying() const noexcept
{
    // The state alone is not enough: it can read Playing while a take is recorded or cut, and
    // hasSamples() is false while the clip is loaded or replaced.
    return playState == SamplerState::Playing && hasSamples() && ! recording && ! recordHelper.isCutting();
}

bool SamplePlayer::isScratching() const noexcept
{
    const auto* linked = getLinkedTurntable();
    return mouseHeld || (linked != nullptr && linked->isScratching());
}

bool SamplePlayer::isTrack() const noexcept
{
    return getClipLength() > longestSampleSeconds * shared->getSampleRate();
}

void SamplePlayer::setPlayState (SamplerState newState)
{
    // The exchange tells whether this call made the change, so setting the same state again sends
    // no message.
    if (playState.exchange (newState) != newState)
        sendChangeMessageSoon();
}

void SamplePlayer::stop()
{
    // ScopedReplacement calls this with the lock already held, which works because
    // juce::CriticalSection is re-entrant.
    const TransportGuard guard (transportLock);
    setPlayState (SamplerState::Stopped);
    envelope.stopPlaying (true);

    if (stacking)
        setStacking (false, false);

    // A stopped loop has to be launched anew, so that it enters on the measure again; one that is being recorded
    // keeps its loop, which the take needs to end on its measure.
    if (! recording)
        loopOn = loopRunning = false;
}

void SamplePlayer::releaseSample()
{
    // Outside gate mode a release stops only a clip that has run out: with 44100 samples, a
    // position of 44099 plays on and 44100 stops.
    if (playMode == PlayMode::Gate || (isPlaying() && getPlayPosition() >= getClipLength()))
        stop();
}

void SamplePlayer::toggleOnOff()
{
    // Taken before the check for samples, so that a replacement cannot begin between the check and
    // the switch and have its cleared loopOn set again.
    const TransportGuard guard (transportLock);

    if (! hasSamples())
        return;

    // This is only the wish. loopRunning stays as it is, and the two differ until the loop enters
    // or leaves at the measure.
    loopOn = ! loopOn;

    if (loopOn)
        focusRequest.trigger();
}

//==============================================================================
float SamplePlayer::getCuePoint (int cue) const noexcept
{
    return juce::isPositiveAndBelow (cue, numCues) ? cuePoints[(size_t) cue].load() : 0.0f;
}

void SamplePlayer::setCuePoint (int cue, float fraction)
{
    if (! juce::isPositiveAndBelow (cue, numCues))
        return;

    // Anything below 0 is stored as exactly unsetCue, which pressCue() relies on when it compares
    // for equality. So -0.2 becomes -1, and 1.5 becomes 1.
    cuePoints[(size_t) cue] = fraction >= 0.0f ? std::min (fraction, 1.0f) : unsetCue;
    sendChangeMessageSoon();
}

double SamplePlayer::getCuePosition (int cue) const noexcept
{
    // An unset cue counts as the clip's start. Otherwise the place is rounded down to a whole
    // sample: 0.125 of 100001 samples is 12500.125, which gives 12500.
    return std::floor ((double) std::max (0.0f, getCuePoint (cue)) * getClipLength());
}

void SamplePlayer::triggerCue (int cue, float, bool takeFocus)
{
    play ((int) getCuePosition (cue), 1.0f, takeFocus);
}

void SamplePlayer::pressCue (int cue)
{
    // No cue is set outside the clip: a fraction below 0 or above 1 would point at nothing, and -1 reads as unset.
    if (getCuePoint (cue) != unsetCue)
        triggerCue (cue, 1.0f, false);
    else if (PosIsInSample())
        setCuePoint (cue, (float) (getPlayPosition() / getClipLength()));
}

//==============================================================================
void SamplePlayer::setPlayMode (PlayMode mode)
{
    // Must come before the mode is stored: setLooping() returns early when the mode already
    // matches, and would then skip the volume and the sync tempo. On the way from a loop to a gate
    // the mode is briefly OneShot, until the next line.
    setLooping (mode == PlayMode::Loop);
    playMode = mode;
}

void SamplePlayer::setLooping (bool shouldLoop)
{
    // Also leaves a gate or a track as it is when looping is switched off, since neither is a
    // loop.
    if (shouldLoop == isLoop())
        return;

    playMode = shouldLoop ? PlayMode::Loop : PlayMode::OneShot;
    outNode.scaleVolumeTarget (1.0f);

    if (shouldLoop && isOn (PlayerParam::syncLock) && isPlaying())
        set (PlayerParam::tempo, (float) calculateSyncTempo());
}

void SamplePlayer::toggleMode()
{
    const auto canLoop = getClipLength() >= shortestLoopMeasures * getMeasureLength();

    // The cycle is loop, one-shot, gate and back to loop; a clip too short to loop goes from gate
    // to one-shot instead. A track stays a track, as its length decides that.
    switch (playMode)
    {
        case PlayMode::Loop: setLooping (false); break;
        case PlayMode::OneShot: playMode = PlayMode::Gate; break;
        case PlayMode::Gate: setPlayMode (canLoop ? PlayMode::Loop : PlayMode::OneShot); break;
        case PlayMode::Track: break;
    }

    refreshMode();
    sendChangeMessageSoon();
}

void SamplePlayer::refreshMode()
{
    // A recording that grows past a minute keeps the mode that will end it.
    if (isTrack() && ! recording)
    {
        playMode = PlayMode::Track;
    }
    else if (isLoop())
    {
        resetSlipPosToMaster();
        envelope.setDecayEnabled (false);
    }
    else
    {
        // Reached when the clip is no longer over a minute, or is being recorded, so the track
        // mode of an earlier clip must not linger.
        if (playMode == PlayMode::Track)
            playMode = PlayMode::OneShot;

        setEnvelopeForOneShots();
    }

    if (isOn (PlayerParam::syncLock) && ! isScratching())
        resync();
}

void SamplePlayer::setEnvelopeForOneShots()
{
    envelope.setDecayEnabled (true);

    for (const auto time : { PlayerParam::attack, PlayerParam::release })
    {
        param (time).setBeatQuant (BeatQuantizations::none);
        param (time).setMaxRange (0.1f, 6000.0f);
    }
}

void SamplePlayer::refreshState()
{
    if (isOn (PlayerParam::syncLock) && (isLoop() || isTrack()))
        for (const auto speed : { PlayerParam::tempo, PlayerParam::pitchSemis, PlayerParam::speed })
            param (speed).setEnabled (false);
}

//==============================================================================
SamplePlayer::ScopedReplacement::ScopedReplacement (SamplePlayer& owner)
    : player (owner), replacing (owner.replacementLock)
{
    // The initialiser list has already taken the replacement lock, and this order must hold
    // everywhere, or two threads could each wait for the other's lock. This guard ends with the
    // constructor, while the replacement lock is held for the object's whole life.
    const TransportGuard guard (player.transportLock);
    // From here getClipLength() is 0 and isPlaying() false for every thread, until the destructor
    // counts down again.
    ++player.numSilencers;
    player.endRecordingAndStacking();
    // Puts the helper's stage back to idle, so that a run() still waiting for the replacement lock
    // finds no take to cut and does not write the old recording over the new samples.
    player.recordHelper.abandon();
    player.stackFade = 0.0f;
    player.loopOn = player.loopRunning = false;
    player.playPoints.clear();
    player.dropTimedPoints();

    // stop() would turn an empty player into a stopped one.
    if (player.playState != SamplerState::Empty)
        player.stop();

    // The sound fades out over the samples that it came from, which the next block may no longer have.
    const auto playing = player.clip.read();
    player.voice.stopReading (playing.getBuffer());
}

void SamplePlayer::clear()
{
    {
        const ScopedReplacement replacement (*this);
        showOnButton (PlayerParam::launch, false);
        clip.clear();
        // Replaces the Stopped that the replacement may just have set, and does so while the
        // player is still silenced.
        setPlayState (SamplerState::Empty);
    }

    envelope.reset();
    clearMetaAndState();
    resetSpeeds();
    setDirty (true);
}

void SamplePlayer::resetSpeeds()
{
    set (PlayerParam::speed, 0.0f);
    set (PlayerParam::pitchSemis, 0.0f);
    set (PlayerParam::tempo, 1.0f);
}

void SamplePlayer::resetSampler()
{
    constexpr int numQuarterCues = 4;
    enabled.setParamValue (1.0f);
    outNode.pan.setParamValue (0.0f);
    set (PlayerParam::sliceTrigger, 0.0f);

    // The first four cues go to 0, 0.25, 0.5 and 0.75 and the other four are unset, unlike the
    // eighths that a new player starts with.
    for (int cue = 0; cue < numCues; ++cue)
        setCuePoint (cue, cue < numQuarterCues ? (float) cue / (float) numQuarterCues : unsetCue);

    if (isPlaying())
        slipTarget = 0.0;
}
} // namespace spinroll
