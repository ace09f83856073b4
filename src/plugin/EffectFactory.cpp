#include "plugin/EffectFactory.h"

#include "dsp/FFTProcessor.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/dynamics/EnvFollowerProcessor.h"
#include "effects/dynamics/MBandCompressorProcessor.h"
#include "effects/dynamics/SpectrafoldAP.h"
#include "effects/modulated/ChorusProcessor.h"
#include "effects/modulated/FlangerProcessor.h"
#include "effects/modulated/RingModProcessor.h"
#include "effects/modulated/TremoloProcessor.h"
#include "effects/modulated/VibratoProcessor.h"
#include "effects/spectral/AudioVisualAP.h"
#include "effects/spectral/SpacefetchProcessor.h"
#include "effects/spectral/StereoizerProcessor.h"
#include "effects/spectral/Vocoder.h"
#include "effects/time/DelayProcessor.h"
#include "effects/time/GaterProcessor.h"
#include "effects/time/GlitchProcessor.h"
#include "effects/time/ReverbProcessor.h"
#include "effects/time/StutterProcessor.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "effects/tone/BitCrusherProcessor.h"
#include "effects/tone/GainProcessor.h"
#include "effects/tone/GraphicEQProcessor.h"
#include "effects/tone/MultiBandEQProcessor.h"
#include "effects/tone/OverdriveProcessor.h"
#include "effects/tone/ZesticoProcessor.h"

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
    { Type::audioVisual, make<AudioVisualAP> },
    { Type::autoFilter, make<AutoFilterProcessor> },
    { Type::balanciaEq, make<BalanciaEQAP> },
    { Type::bitCrusher, make<BitCrusherProcessor> },
    { Type::chanceGate, make<GaterProcessor> },
    { Type::chorus, make<ChorusProcessor> },
    { Type::compressor, make<CompressorProcessor> },
    { Type::delay, make<DelayProcessor> },
    { Type::envelopeFollower, make<EnvFollowerProcessor> },
    { Type::fft, make<FFTProcessor> },
    { Type::flanger, make<FlangerProcessor> },
    { Type::gain, make<GainProcessor> },
    { Type::glitchMachine, make<GlitchProcessor> },
    { Type::graphicEq, make<GraphicEQProcessor, GraphicEQProcessor::usualNumBands> },
    { Type::multiBandEq, make<MultiBandEQProcessor> },
    { Type::multibandCompressor, make<MBandCompressorProcessor> },
    { Type::overdrive, make<OverdriveProcessor> },
    { Type::reverb, make<ReverbProcessor> },
    { Type::ringMod, make<RingModProcessor> },
    { Type::spacefetch, make<SpacefetchProcessor> },
    { Type::spectrafold, make<SpectrafoldAP> },
    { Type::stereoizer, make<StereoizerProcessor> },
    { Type::stutter, make<StutterProcessor> },
    { Type::tremolo, make<TremoloProcessor> },
    { Type::vibrato, make<VibratoProcessor> },
    { Type::vocoder, make<Vocoder> },
    { Type::zestico, make<ZesticoProcessor> },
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
