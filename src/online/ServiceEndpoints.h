#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{
/** The calls of the online service that the product makes. */
enum class Endpoint
{
    userInfo,
    presetInfo,
    searchPresets,
    uploadPreset,
    downloadPreset,
    purchasePreset,
    packPresets,
    clipInfo,
    searchClips,
    uploadClip,
    clipThumbnail,
    purchaseClip,
    advert,
    usagePing,
    crashLog
};

/** Where the online service is. All of these may be called from any thread. */
namespace service
{
/** The base address with a closing slash, or an empty string when this build has no service. */
juce::String getBaseAddress();

/** Replaces the base address that the build was configured with. */
void setBaseAddress (const juce::String& address);

bool isConfigured();

/** The endpoint's address, or an empty URL when no service is configured. */
juce::URL getUrl (Endpoint endpoint);

/** True when the URL without its parameters is the endpoint's address. */
bool isEndpoint (const juce::URL& url, Endpoint endpoint);

/** The link that downloads a store preset, or an empty URL when no service is configured. */
juce::URL getPresetLink (const juce::String& productName, const juce::String& presetName);
} // namespace service
} // namespace spinroll
