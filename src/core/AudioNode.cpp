#include "core/AudioNode.h"

#include "ui/style/Icons.h"

namespace spinroll
{
namespace
{
std::atomic<int> nodeNumber { 0 };

constexpr int meterWindowsPerSecond = 10;

/** Unity in the centre, about +3 dB at the near end and silence at the far one. */
float panGain (float nearness)
{
    return juce::Decibels::decibelsToGain (6.0f - 3.0f / juce::jlimit (0.01f, 0.99f, nearness));
}

/** Unity on the near side, down to -12 dB at the far end. It is the far channel that falls: turning the pan to the
    left must not quieten the left. */
float attenuatingPanGain (float nearness)
{
    const auto distance = std::max (0.0f, 1.0f - 2.0f * nearness);
    return juce::Decibels::decibelsToGain (-12.0f * distance * distance * distance);
}

template <typename Channels, typename Read>
float readMeters (const Channels& channels, int channel, Read read)
{
    if (channel == -1)
        return 0.5f * (read (channels[0].meter) + read (channels[1].meter));

    return juce::isPositiveAndBelow (channel, channels.size()) ? read (channels[(size_t) channel].meter) : 0.0f;
}
} // namespace

AudioNode::AudioNode (const juce::String& name)
    : volume ({ .id = "Volume", .start = -80.0f, .end = 6.0f, .defaultValue = 0.0f, .units = "dB", .midPoint = -12.0 }),
      pan ({ .id = "Pan", .start = -100.0f, .end = 100.0f, .defaultValue = 0.0f, .units = "%" }),
      mute ("Mute"),
      solo ("Solo"),
      nodeName (name),
      number (nodeNumber++)
{
    mute.makeSwitch();
    solo.makeSwitch();
    solo.setName ("S");
    solo.onChange = [this] { reportSolo (solo.isOn()); };

    for (auto* parameter : getStripParams())
        parameter->setChangeOwner (changeOwner);

    setIcons();
}

AudioNode::~AudioNode()
{
    reportSolo (false);
}

void AudioNode::setIcons()
{
    MySharedData::refreshStyleSheet();
    loadTriggerIcons();
    mute.getParam()->setColor (juce::Colours::yellow, false);
    solo.getParam()->setColor (juce::Colours::lightblue, false);
}

void AudioNode::loadTriggerIcons()
{
    mute.getParam()->setIconPaths (getIconPath (Icon::forbiddenIcon));
}

void AudioNode::reportSolo (bool isSoloed) noexcept
{
    if (countedAsSolo != isSoloed && countedAsSolo.exchange (isSoloed) != isSoloed)
        sharedData->countSoloStrip (isSoloed);
}

void AudioNode::refreshIfNeeded()
{
    // Every block comes through here, and the rate and the block size have mostly not moved since the last.
    const auto sharedRate = sharedData->getSampleRate();

    if (sharedRate == lastSampleRate && sharedData->getBlockSize() == lastBlockSize)
        return;

    const auto rate = (int) sharedRate;
    const auto window = rate / meterWindowsPerSecond;

    if (sharedData->getBlockSize() == lastBlockSize && channels[0].meter.getWinSize() == window)
    {
        lastSampleRate = sharedRate;
        return;
    }

    lastSampleRate = sharedRate;
    lastBlockSize = sharedData->getBlockSize();

    for (auto& [gain, meter, queue] : channels)
    {
        meter.setWinSize (window);

        const auto current = gain.getCurrentValue(), target = gain.getTargetValue();
        gain.reset ((int) std::floor (rate * (double) fadeSpeedMs / 1000.0));
        gain.setCurrentAndTargetValue (current);
        gain.setTargetValue (target);
    }
}

void AudioNode::setGainTargets (float left, float right) noexcept
{
    channels[0].gain.setTargetValue (left);
    channels[1].gain.setTargetValue (right);
}

void AudioNode::calculateCurrentVolume()
{
    refreshIfNeeded();

    // The strip's parameters are read again only once a value that they hold has changed, and the pan's position is
    // worked out only once one of them has. Until then the solo is reported as it stands already.
    const auto changes = changeOwner.get();
    const auto scale = volumeScale.load (std::memory_order_relaxed);

    if (lastSettings.has_value() && changes == settingsReadAt && lastSettings->scale == scale)
        return;

    settingsReadAt = changes;
    reportSolo (solo.isOn());
    const GainSettings now { volume.getParamValue(), pan.getParamValue(), scale, mute.isOn() };

    if (std::exchange (lastSettings, now) == now)
        return;

    const auto gain = now.muted ? 0.0f : juce::Decibels::decibelsToGain (now.volumeDb) * now.scale;
    const auto position = pan.convertTo0to1 (now.panPercent);
    setGainTargets (gain * panGain (1.0f - position), gain * panGain (position));
}

void AudioNode::calcCurrentPanAndMuteOnly()
{
    const auto gain = mute.isOn() ? 0.0f : 1.0f;
    const auto position = pan.getParamValueProp();

    lastSettings.reset();
    setGainTargets (gain * attenuatingPanGain (1.0f - position), gain * attenuatingPanGain (position));
}

void AudioNode::processAudio (juce::AudioBuffer<float>& buffer)
{
    calculateCurrentVolume();
    const auto numSamples = buffer.getNumSamples();

    if (sharedData->getSampleRate() <= 0.0 || numSamples == 0)
        return;

    // A full tap takes nothing, and stays full until a reader makes room.
    const auto isMetering = keepsMetering (numSamples);
    const auto isTapping = ! tapsAreFull();

    for (int index = 0; index < (int) channels.size(); ++index)
    {
        auto& [gain, meter, queue] = channels[(size_t) index];
        const auto startGain = gain.getCurrentValue();
        const auto endGain = gain.skip (numSamples);

        if (index < buffer.getNumChannels())
        {
            buffer.applyGainRamp (index, 0, numSamples, startGain, endGain);

            if (isMetering)
                meter.addSamples (buffer.getReadPointer (index), numSamples);

            if (isTapping)
                queue->writeTo (buffer.getReadPointer (index), numSamples);
        }
    }
}

bool AudioNode::isAtRest()
{
    // A strip that is not at rest goes through processAudio(), which works the targets out in its turn.
    if (metersWereRead.load (std::memory_order_relaxed)
        || samplesUnread < secondsUntilMetersStop * (int) sharedData->getSampleRate() || ! tapsAreFull())
        return false;

    calculateCurrentVolume();
    return ! (channels[0].gain.isSmoothing() || channels[1].gain.isSmoothing());
}

bool AudioNode::tapsAreFull() noexcept
{
    // Only a reader makes room, which the queues count for all of them.
    const auto roomMade = LockFreeQueue::getRoomMade();

    if (fullTapsSeenAt == roomMade)
        return true;

    fullTapsSeenAt.reset();

    if (! (channels[0].levelQueue->isFull() && channels[1].levelQueue->isFull()))
        return false;

    fullTapsSeenAt = roomMade;
    return true;
}

bool AudioNode::keepsMetering (int numSamples) noexcept
{
    const auto limit = secondsUntilMetersStop * (int) sharedData->getSampleRate();

    if (metersWereRead.load (std::memory_order_relaxed))
    {
        metersWereRead.store (false, std::memory_order_relaxed);
        samplesUnread = 0;
        return true;
    }

    if (samplesUnread >= limit)
        return false;

    // What the meters hold from here on is out of date when they start again, and they would show it until then.
    if ((samplesUnread += numSamples) >= limit)
        for (auto& channel : channels)
            channel.meter.clear();

    return samplesUnread < limit;
}

void AudioNode::processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out)
{
    if (! in.isEmpty())
        for (auto* parameter : getStripParams())
            if (parameter->mayTakeMidi())
                parameter->processMidi (in, out, {}, parameter->getValue());
}

float AudioNode::getOutputLevel (int channel) const noexcept
{
    metersWereRead.store (true, std::memory_order_relaxed);
    return readMeters (channels, channel, [] (const RunningRMS& meter) { return (float) meter.getCurrentRMS(); });
}

float AudioNode::getPeakLevel (int channel) const noexcept
{
    metersWereRead.store (true, std::memory_order_relaxed);
    return readMeters (channels, channel, [] (const RunningRMS& meter) { return meter.getCurrentPeak(); });
}

void AudioNode::loadScene (juce::ValueTree tree)
{
    for (auto* parameter : getStripParams())
        parameter->loadScene (tree);
}

void AudioNode::saveScene (juce::ValueTree tree)
{
    for (auto* parameter : getStripParams())
        parameter->saveScene (tree);
}

void AudioNode::loadSettings (juce::ValueTree tree)
{
    for (auto* parameter : getStripParams())
        parameter->loadMap (tree);
}

} // namespace spinroll
