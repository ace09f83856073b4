/*
 * Answers the rack's questions about one deck: which parameter and name stand behind a control id,
 * which panels exist, and which cells make up its row. Ids and panel numbers that belong to the
 * deck are resolved here, and other control ids can fall through to EffectsHost. The parameters
 * and views point into the deck, which must therefore outlive them.
 */
#include "turntable/TurntableEffectsHost.h"

#include "effects_host/views/AudioNodeUI.h"
#include "effects_host/views/ControlsContainer.h"
#include "effects_host/views/EffectRowUI.h"
#include "effects_host/views/EffectsRack.h"
#include "sampler/views/CueControl.h"
#include "turntable/Turntable.h"
#include "turntable/views/DeckControl.h"
#include "turntable/views/LoopRoller.h"
#include "turntable/views/tt_ScratchControl.h"
#include "turntable/views/tt_Slicer.h"

namespace spinroll
{
namespace
{
enum ControlId
{
    freqId = 1001,
    bpmId,
    pitchId,
    stutterId,
    muteStutterId,
    volumeId = 1101,
    panId,
    firstIdAfterSlots = 3000
};

// The values are positions in the list from getListOfControls, so both must keep one order: 1 is
// "Loop Roll" there and loopRollPanel here.
enum Panel
{
    deckPanel,
    loopRollPanel,
    rackPanel,
    cuesPanel,
    scratchPanel,
    slicerPanel
};
} // namespace

MidiParam* TurntableEffectsHost::getControlParameter (int controlId)
{
    // Tested ahead of the switch because it takes an open range: 3000 and above give the play
    // speed, just as 1001 does, and never reach EffectsHost.
    if (controlId == freqId || controlId >= firstIdAfterSlots)
        return &deck.param (DeckParam::playSpeed);

    switch (controlId)
    {
        case bpmId: return &deck.param (DeckParam::tempoShift);
        case pitchId: return &deck.param (DeckParam::pitchShift);
        case panId: return &deck.outNode.pan;
        default:
            // An id with no case of its own gives the deck's volume if it lies below
            // firstControlId.
            return controlId < firstControlId ? &deck.outNode.volume : EffectsHost::getControlParameter (controlId);
    }
}

juce::String TurntableEffectsHost::getControlParameterName (int controlId)
{
    switch (controlId)
    {
        case freqId: return "Freq";
        case bpmId: return "Bpm";
        case pitchId: return "Pitch";
        case stutterId: return "Stutter";
        case muteStutterId: return "Mute Stutter";
        case volumeId: return "Volume";
        case panId: return "Pan";
        default: return controlId < firstControlId ? "none" : EffectsHost::getControlParameterName (controlId);
    }
}

juce::StringArray TurntableEffectsHost::getListOfControls()
{
    return { "Deck Control", "Loop Roll", "Effects Rack", "Cues", "Scratching", "Slicer" };
}

std::unique_ptr<juce::Component> TurntableEffectsHost::createCustomControl (int panel)
{
    switch (panel)
    {
        case deckPanel: return std::make_unique<DeckControl> (deck);
        case loopRollPanel: return std::make_unique<LoopRoller> (deck);
        case rackPanel: return std::make_unique<EffectsRack> (this);
        // The view gets the player focused at this moment, which is null for a deck without
        // players.
        case cuesPanel: return std::make_unique<CueControl> (deck.getFocusedSampler());
        case scratchPanel: return std::make_unique<tt_ScratchControl> (deck);
        case slicerPanel: return std::make_unique<tt_Slicer> (deck);
        default: return nullptr;
    }
}

void TurntableEffectsHost::focus()
{
    deck.focus();
}

EffectsHost::Cells TurntableEffectsHost::buildUIArray()
{
    Cells cells;
    cells.add (std::make_unique<AudioNodeUI> (&deck.outNode, getName()));
    cells.add (std::make_unique<ControlsContainer> (this));

    // Slots follow the two fixed cells in chain order; with no slots, those two are the whole row.
    for (int slot = 0; slot < getNumSlots(); ++slot)
        cells.add (getPluginRef (slot)->getEffectRowItem());

    return cells;
}
} // namespace spinroll
