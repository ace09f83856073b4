#include "plugin/EffectFactory.h"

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
    { Type::gain, make<GainProcessor> },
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
