/*
 * Connects a sample player to the effects host: it lists the player's parameters as aliases, maps
 * control ids to parameters and names, and builds the panels a user can open. Low control ids
 * answer with the player's output volume or pan, while ids in the slot range are passed to
 * EffectsHost. Panels are made on demand by index, and buildUIArray uses the same factory for its
 * first two cells before adding the controls and the effect slots.
 */
#include "sampler/SamplePlayerEffectsHost.h"

#include "effects_host/views/AudioNodeUI.h"
#include "effects_host/views/ControlsContainer.h"
#include "effects_host/views/EffectRowUI.h"
#include "effects_host/views/EffectsRack.h"
#include "modulation/views/ADSR_ControlUI.h"
#include "modulation/views/AutoModLayout.h"
#include "sampler/SamplePlayer.h"
#include "sampler/views/CueControl.h"
#include "sampler/views/SamplePlayerUI.h"
#include "sampler/views/SimpleHolder.h"
#include "sampler/views/SyncControl.h"
#include "sampler/views/ttControlRowUI.h"
#include "turntable/views/LoopRoller.h"

namespace spinroll
{
namespace
{
enum ControlId
{
    firstOwnId = 1000,
    volumeId = 1101,
    panId = 1102,
    firstUnusedId = 1200,
    firstIdAfterSlots = 3000
};

// A panel's number is its position in getListOfControls, so both must change together: 4 is
// loopRollPanel here and "Loop Roll" there.
enum Panel
{
    mixingPanel,
    transportPanel,
    tempoPanel,
    cuesPanel,
    loopRollPanel,
    turntablePanel,
    rackPanel,
    automationPanel,
    envelopePanel
};
} // namespace

SamplePlayerEffectsHost::SamplePlayerEffectsHost (SamplePlayer& owner) : EffectsHost (nullptr), player (owner)
{
    for (auto* parameter : player.getParams())
        addAlias ({}, *parameter);
}

MidiParam* SamplePlayerEffectsHost::getControlParameter (int controlId)
{
    // Below 1200, every id except 1102 resolves to the volume.
    if (controlId < firstUnusedId)
        return controlId == panId ? &player.outNode.pan : &player.outNode.volume;

    // From 1200 up, an id short of firstControlId or at 3000 and beyond gives nullptr.
    const auto isInSlot = controlId >= firstControlId && controlId < firstIdAfterSlots;
    return isInSlot ? EffectsHost::getControlParameter (controlId) : nullptr;
}

juce::String SamplePlayerEffectsHost::getControlParameterName (int controlId)
{
    // The base class names the slot controls and everything below 1000; only the ids between are
    // named here.
    if (controlId < firstOwnId || controlId >= firstControlId)
        return EffectsHost::getControlParameterName (controlId);

    return controlId == volumeId ? "Volume" : controlId == panId ? "Pan" : "none";
}

juce::StringArray SamplePlayerEffectsHost::getListOfControls()
{
    return { "Mixing",    "Transport",    "Tempo & Key", "Cues", "Loop Roll",
             "Turntable", "Effects Rack", "Automation",  "ADSR" };
}

std::unique_ptr<juce::Component> SamplePlayerEffectsHost::createCustomControl (int panel)
{
    switch (panel)
    {
        case mixingPanel: return std::make_unique<AudioNodeUI> (&player.outNode, getName());
        case transportPanel: return std::make_unique<SamplePlayerUI> (player);
        case tempoPanel: return std::make_unique<SyncControl> (player);
        case cuesPanel: return std::make_unique<CueControl> (&player);
        case loopRollPanel: return std::make_unique<LoopRoller> (player);
        case turntablePanel: return std::make_unique<ttControlRowUI> (player);
        case rackPanel: return std::make_unique<EffectsRack> (this);
        case automationPanel: return std::make_unique<AutoModLayout> (&player, 0);
        case envelopePanel: return std::make_unique<ADSR_ControlUI> (&player.getEnvelope());
        // An index outside 0 to 8 gives a null pointer, not an empty component.
        default: return nullptr;
    }
}

void SamplePlayerEffectsHost::focus()
{
    player.focus();
}

EffectsHost::Cells SamplePlayerEffectsHost::buildUIArray()
{
    Cells cells;
    cells.add (std::make_unique<SimpleHolder> (createCustomControl (mixingPanel)));
    cells.add (std::make_unique<SimpleHolder> (createCustomControl (transportPanel)));
    cells.add (std::make_unique<ControlsContainer> (this));

    // Slot rows come last and in slot order, so slot 0 is always the fourth cell.
    for (int slot = 0; slot < getNumSlots(); ++slot)
        cells.add (getPluginRef (slot)->getEffectRowItem());

    return cells;
}
} // namespace spinroll
