#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace spinroll
{
/** Turns an address from outside into a link that is safe to hand to the system's browser, which on Linux is started
    through a shell. Only http and https pass, and whatever a shell would act on is percent-encoded.
*/
std::optional<juce::URL> makeSafeWebLink (const juce::String& address);
} // namespace spinroll
