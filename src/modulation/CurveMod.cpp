/*
 * Turns the time since the last restart into a position along the curve, sample by sample, and
 * writes the curve's value there times the depth. The time is counted in milliseconds in the
 * caller's state, which also carries the last input level from block to block.
 */
#include "modulation/CurveMod.h"

#include "modulation/ModMath.h"
#include "ui/style/Icons.h"

namespace spinroll
{
namespace
{
constexpr float triggerLevel = 0.5f;
constexpr double fallbackSampleRate = 44100.0;
constexpr double shortestRunMs = 0.01;

void restartOnRisingInput (AutoMod::ModState& state) noexcept
{
    // The carried value is the level of the previous active block, so only a crossing restarts the
    // run: 0.2 to 0.8 does, 0.8 to 0.9 does not.
    if (state.inputLevel > triggerLevel && state.carriedValue <= triggerLevel)
    {
        state.time = 0.0;
        state.playing = true;
    }

    state.carriedValue = state.inputLevel;
}
} // namespace

CurveMod::CurveMod()
    : AutoMod (MOD_TYPE::curve),
      rate (ParamSpec { .id = "Rate", .start = 0.1f, .end = 10000.0f, .value = 10000.0f, .units = "ms" }),
      depth (ParamSpec { .id = "Depth", .value = 1.0f })
{
    // A switch is drawn as its icon alone.
    getLoopModeParam().getParam()->setIconPaths (getIconPath (Icon::loopIcon));
    getLoopModeParam().getParam()->setColor (juce::Colours::white, false);

    listener.listenTo ({ &rate, &depth, &getLoopModeParam(), &getSyncParam(), &curve });
}

double CurveMod::getLengthInMilliseconds() const noexcept
{
    const auto isInMeasures = isSynced() || rate.hasUnits ("meas");
    // With two seconds to a measure, a rate of 2 measures gives 4000 ms. The lower bound keeps the
    // division by the length valid.
    return std::max (shortestRunMs, rate.getParamValue() * (isInMeasures ? getSecondsPerMeasure() * 1000.0 : 1.0));
}

void CurveMod::processAutomation (const ModState::Ptr& statePointer)
{
    if (! isActive())
        return;

    auto& state = *statePointer;
    restartOnRisingInput (state);

    const auto length = getLengthInMilliseconds();
    const auto sampleRate = getSharedSampleRate();
    const auto step = 1000.0 / (sampleRate > 0.0 ? sampleRate : fallbackSampleRate);
    const auto loops = isLooping();
    const auto scale = depth.getParamValue();

    // Held to the end of the block, this lock makes every sample come from the same nodes; an edit
    // waits to exchange them.
    const Curve::Reader reader (curve);
    auto position = curve.getLastPosition();

    for (auto& value : state.beginBlock())
    {
        const auto runs = state.time / length;
        // A run of 1.25 lengths reads at 0.25 in a loop, but stays at the curve's end otherwise.
        position = static_cast<float> (loops ? fractionalPart (runs) : std::min (runs, 1.0));
        value = scale * reader.getValueAt (position);

        // Stopping before the step below freezes the time at the end, so the last value is held
        // until the next restart.
        if (! loops && runs >= 1.0)
            state.playing = false;

        if (loops || state.playing)
            state.time += step;
    }

    curve.setLastPosition (position);
    updateQueue (state);
}

std::array<MidiParam*, 4> CurveMod::getSavedParams() noexcept
{
    return { &rate, &depth, &getLoopModeParam(), &getSyncParam() };
}

void CurveMod::loadScene (juce::ValueTree scene)
{
    loadParams (getSavedParams(), scene);
    curve.loadFromChildOf (scene);
}

void CurveMod::saveScene (juce::ValueTree scene)
{
    saveParams (getSavedParams(), scene);
    curve.saveToChildOf (scene);
}
} // namespace spinroll
