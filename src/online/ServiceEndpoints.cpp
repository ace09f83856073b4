#include "online/ServiceEndpoints.h"

#include "support/BuildConfig.h"

#include <array>
#include <mutex>

namespace spinroll::service
{
namespace
{
struct EndpointPath
{
    Endpoint endpoint;
    const char* path;
};

constexpr std::array endpointPaths {
    EndpointPath { Endpoint::userInfo, "registration/get_user_info/" },
    EndpointPath { Endpoint::presetInfo, "presets/get_preset_info/" },
    EndpointPath { Endpoint::searchPresets, "presets/search/" },
    EndpointPath { Endpoint::uploadPreset, "presets/upload_preset/" },
    EndpointPath { Endpoint::downloadPreset, "presets/download_preset/" },
    EndpointPath { Endpoint::purchasePreset, "presets/purchase/" },
    EndpointPath { Endpoint::packPresets, "pack/get_presets/" },
    EndpointPath { Endpoint::clipInfo, "clip/get_audio_info/" },
    EndpointPath { Endpoint::searchClips, "clips/search/" },
    EndpointPath { Endpoint::uploadClip, "clip/upload_audio/" },
    EndpointPath { Endpoint::clipThumbnail, "clip/set_audio_thumbnail/" },
    EndpointPath { Endpoint::purchaseClip, "clip/purchase/" },
    EndpointPath { Endpoint::advert, "marketing/get_plugin_ad/" },
    EndpointPath { Endpoint::usagePing, "usage/ping/" },
    EndpointPath { Endpoint::crashLog, "crashlogs/upload/" },
};

std::mutex addressLock;

juce::String& storedAddress()
{
    static juce::String address (config::serviceAddress);
    return address;
}
} // namespace

juce::String getBaseAddress()
{
    const std::scoped_lock lock (addressLock);
    const auto& address = storedAddress();
    return address.isEmpty() || address.endsWithChar ('/') ? address : address + "/";
}

void setBaseAddress (const juce::String& address)
{
    const std::scoped_lock lock (addressLock);
    storedAddress() = address.trim();
}

bool isConfigured()
{
    return getBaseAddress().isNotEmpty();
}

juce::URL getUrl (Endpoint endpoint)
{
    if (const auto base = getBaseAddress(); base.isNotEmpty())
        for (const auto& entry : endpointPaths)
            if (entry.endpoint == endpoint)
                return { base + entry.path };

    return {};
}

bool isEndpoint (const juce::URL& url, Endpoint endpoint)
{
    return ! url.isEmpty() && url.toString (false) == getUrl (endpoint).toString (false);
}

juce::URL getPresetLink (const juce::String& productName, const juce::String& presetName)
{
    const auto url = getUrl (Endpoint::downloadPreset);
    return url.isEmpty() ? url
                         : url.withParameter ("product_name", productName).withParameter ("preset_name", presetName);
}
} // namespace spinroll::service
