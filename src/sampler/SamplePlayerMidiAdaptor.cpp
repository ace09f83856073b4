/*
 * Turns changes of the player's parameters into calls on the player, so that moving a control acts
 * like pressing a button. It listens to the parameters from construction to destruction, and
 * parameterValueChanged chooses the action by index, leaving sync lock, record and cues to
 * helpers. It keeps no state beyond the reference to its player, so the effect of a change depends
 * on what the player is doing at that moment.
 */
#include "sampler/SamplePlayerMidiAdaptor.h"

#include "sampler/SamplePlayer.h"

namespace spinroll
{
SamplePlayerMidiAdaptor::SamplePlayerMidiAdaptor (SamplePlayer& owner) : player (owner)
{
    for (auto* parameter : player.getParams())
        parameter->addListener (this);
}

SamplePlayerMidiAdaptor::~SamplePlayerMidiAdaptor()
{
    // The player's parameters must still exist here, so the adaptor has to go before they do.
    for (auto* parameter : player.getParams())
        parameter->removeListener (this);
}

void SamplePlayerMidiAdaptor::parameterValueChanged (int index, float)
{
    // A restored value is no press. The load may have reset it since it was announced, so it is read anew.
    if (player.isLoadingState())
        return;

    auto& parameter = player.param (index);
    const auto isOn = parameter.isOn();

    switch (index)
    {
        case PlayerParam::resync: return isOn ? player.resync() : player.refreshMode();
        case PlayerParam::syncLock: return syncLockChanged (isOn);

        case PlayerParam::tempo:
        case PlayerParam::pitchSemis:
        case PlayerParam::speed: return player.refreshMode();

        case PlayerParam::record: return recordChanged (isOn);
        case PlayerParam::stop: return player.stop();
        case PlayerParam::stack: return player.setStacking (isOn, false);

        case PlayerParam::clear:
            if (isOn)
            {
                // Switched back off before clearing, so that the next press is again a change from
                // off to on.
                parameter.setValue (0.0f);
                player.clear();
            }

            return;

        case PlayerParam::measureLengthBase:
            if (player.hasSamples() && ! player.isRecording() && parameter.getValue() != 0.0f)
                player.setSyncedLength (parameter.getParamValue());

            return;

        default:
            // Cue buttons act on the press; the release is ignored.
            if (isOn)
                cueButtonPressed (index);
    }
}

void SamplePlayerMidiAdaptor::syncLockChanged (bool isOn)
{
    if (isOn && (player.getPlayMode() == SamplePlayer::PlayMode::Loop || player.isTrack()))
    {
        player.resync();
        player.refreshState();
    }
}

void SamplePlayerMidiAdaptor::recordChanged (bool isOn)
{
    // While recording, a change in either direction stops it, so a button that is on only while
    // held records for that long. With samples present the same button switches stacking instead.
    if (player.isRecording())
        player.triggerStopRecording();
    else if (player.hasSamples())
        player.setStacking (isOn, true);
    else if (isOn)
        player.recordNewClip();
}

void SamplePlayerMidiAdaptor::cueButtonPressed (int index)
{
    // Both ranges hold numCues entries: firstCue + 2 presses cue 2, and firstClearCue + 2 unsets
    // it. An index in neither range is ignored.
    if (juce::isPositiveAndBelow (index - PlayerParam::firstCue, PlayerParam::numCues))
        player.pressCue (index - PlayerParam::firstCue);
    else if (juce::isPositiveAndBelow (index - PlayerParam::firstClearCue, PlayerParam::numCues))
        player.setCuePoint (index - PlayerParam::firstClearCue, SamplePlayer::unsetCue);
}
} // namespace spinroll
