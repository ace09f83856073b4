#pragma once

#include "core/PluginTypes.h"

#include <vector>

namespace spinroll
{

/** Every type that InternalPlugin::CreatePluginInstance() builds, including those that no slot offers. */
std::vector<INTERNAL_PLUGIN_TYPE> getEffectTypes();

} // namespace spinroll
