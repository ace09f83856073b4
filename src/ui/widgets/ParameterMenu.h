#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MidiParam;
class QM_Slider;

/** The item ids of a parameter's menu. From `linkBase` on, each is the start of a block of ten thousand. */
namespace ParameterMenuId
{
enum : int
{
    modMixer = 11,
    invert = 12,
    editor = 13,
    learn = 221,
    clearMappings = 222,
    mapping = 1110, ///< an existing MIDI mapping, which has no action
    adminInfo = 1111,
    linkBase = 30000,
    scaleBase = 40000,
    beatBase = 50000,
    keyBase = 60000
};
} // namespace ParameterMenuId

namespace Q_Functions
{
/** The scales (`pitch`) or the beat kinds, with the current one ticked. */
juce::PopupMenu getMenu (int current, bool pitch);
} // namespace Q_Functions

/** The menu of any control bound to a parameter: MIDI learn, quantisation, modulation mix and inversion. */
juce::PopupMenu getMidiParamMenu (MidiParam* param);

/** Applies a choice from that menu. `source` is the component that showed it; the mixer needs it to lie in a frame. */
void midiParamMenuCallback (int itemId, MidiParam* param, juce::Component* source);

/** Shows the menu and applies the choice, unless the parameter or the source has gone by then. */
void showMidiParamMenu (MidiParam& param, juce::Component& source);

/** A slider's menu: the parameter's, with details for administrators and the parameters it may be linked to. */
juce::PopupMenu getSliderMenu (QM_Slider& slider);
void myMenuCallback (int itemId, QM_Slider* slider);

/** The list of a parameter's value labels, which a click on its slider opens. */
juce::PopupMenu getValueListMenu (const MidiParam& param);
void enumMenuCallback (int itemId, QM_Slider* slider);
} // namespace spinroll
