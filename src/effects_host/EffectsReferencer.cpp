/*
 * Keeps itself registered as a listener on the chain it points at, moves that registration when
 * the chain is replaced, and passes slot maps on to the chain.
 */
#include "effects_host/EffectsReferencer.h"

namespace spinroll
{
EffectsReferencer::EffectsReferencer (EffectsHost* host) : chain (host)
{
    if (host != nullptr)
        host->addChangeListener (this);
}

EffectsReferencer::~EffectsReferencer()
{
    // The weak reference is null if the chain was destroyed first.
    if (chain != nullptr)
        chain->removeChangeListener (this);
}

void EffectsReferencer::setEffectsHost (EffectsHost* host)
{
    if (locked || host == chain.get())
        return;

    if (chain != nullptr)
    {
        chain->removeChangeListener (this);
        // Tells the old chain's remaining listeners that this handle has left it.
        chain->sendChangeMessage();
    }

    chain = host;

    if (host != nullptr)
        host->addChangeListener (this);

    sendChangeMessage();
}

juce::String EffectsReferencer::getEffectHostName() const
{
    return chain != nullptr ? chain->getHostDisplayName() : "none";
}

bool EffectsReferencer::hasOwnMap() const
{
    // The match ignores case and position, so "My Current FX" has no map, while the default
    // "dynamic item" does.
    return chain != nullptr && ! referenceName.toString().containsIgnoreCase ("current");
}

void EffectsReferencer::saveMap (juce::ValueTree map)
{
    if (hasOwnMap())
        chain->saveSlotMaps (map);
}

void EffectsReferencer::loadMap (juce::ValueTree map)
{
    if (hasOwnMap())
        chain->loadSlotMaps (map);
}
} // namespace spinroll
