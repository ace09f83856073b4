#include "plugin/EffectFactory.h"

#include "dsp/FFTProcessor.h"
#include "effects/modulated/ChorusProcessor.h"
#include "effects/modulated/FlangerProcessor.h"
#include "effects/modulated/RingModProcessor.h"
#include "effects/modulated/TremoloProcessor.h"
#include "effects/modulated/VibratoProcessor.h"
#include "effects/spectral/AudioVisualAP.h"
#include "effects/spectral/SpacefetchProcessor.h"
#include "effects/spectral/Vocoder.h"
#include "effects/time/DelayProcessor.h"
#include "effects/time/GaterProcessor.h"
#include "effects/time/GlitchProcessor.h"
#include "effects/time/ReverbProcessor.h"
#include "effects/time/StutterProcessor.h"
#include "effects/tone/GainProcessor.h"

namespace spinroll
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

struct EffectMaker
{
    Type type;
    std::unique_ptr<InternalPlugin> (*make)();
};

template <typename Effect, auto... arguments>
std::unique_ptr<InternalPlugin> make()
{
    return std::make_unique<Effect> (arguments...);
}

constexpr EffectMaker effectMakers[] {
    { Type::gain, make<GainProcessor> },        { Type::flanger, make<FlangerProcessor> },
    { Type::chorus, make<ChorusProcessor> },    { Type::vibrato, make<VibratoProcessor> },
    { Type::tremolo, make<TremoloProcessor> },  { Type::ringMod, make<RingModProcessor> },
    { Type::delay, make<DelayProcessor> },      { Type::reverb, make<ReverbProcessor> },
    { Type::stutter, make<StutterProcessor> },  { Type::glitchMachine, make<GlitchProcessor> },
    { Type::chanceGate, make<GaterProcessor> }, { Type::spacefetch, make<SpacefetchProcessor> },
    { Type::vocoder, make<Vocoder> },           { Type::audioVisual, make<AudioVisualAP> },
    { Type::fft, make<FFTProcessor> },
};
} // namespace

std::unique_ptr<InternalPlugin> InternalPlugin::CreatePluginInstance (INTERNAL_PLUGIN_TYPE type)
{
    const auto* maker = std::ranges::find (effectMakers, type, &EffectMaker::type);

    if (maker == std::end (effectMakers))
        return {};

    auto effect = maker->make();
    effect->initParams();
    return effect;
}

std::vector<INTERNAL_PLUGIN_TYPE> getEffectTypes()
{
    std::vector<Type> types;
    std::ranges::transform (effectMakers, std::back_inserter (types), &EffectMaker::type);
    return types;
}

} // namespace spinroll
