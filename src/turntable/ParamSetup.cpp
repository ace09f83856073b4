/*
 * Adds ready-made parameters to an owner's list and styles them. Each adder creates its parameter
 * through addParam() and then sets it up, and most return it so that the caller can go on from
 * there. The order of the calls matters where the owner's parameters are found by their place in
 * the list.
 */
#include "turntable/ParamSetup.h"

namespace spinroll::ParamSetup
{
namespace
{
// Each cue turns the hue a twelfth of the circle further, from 0 for the first to 7/12 for the
// eighth, so no two cues share one.
juce::Colour getCueColour (int cue)
{
    return juce::Colours::lightyellow.withRotatedHue ((float) cue / 12.0f);
}

void addCueButton (ObjectWithParamArray& owner, const juce::String& id, const juce::String& name, juce::Colour colour)
{
    auto& button = addSwitch (owner, id, MidiParam::PressMode::momentary);
    button.setName (name);
    setColour (button, colour);
}
} // namespace

MidiParam& addSwitch (ObjectWithParamArray& owner, const juce::String& id, MidiParam::PressMode mode)
{
    auto& button = owner.addParam (id);
    button.makeSwitch (mode);
    return button;
}

MidiParam& addSemitones (ObjectWithParamArray& owner, const juce::String& id, float extent)
{
    auto& pitch = owner.addParam (id, { -extent, extent });
    pitch.setDefaultValue (0.0f, false);
    pitch.setQProps (QuantizeType::pitch, { -extent, extent });
    pitch.setPitchQuant (MusicalScales::chromatic);
    pitch.setDefaultValue (0.0f, false);
    return pitch;
}

MidiParam& addSliceLength (ObjectWithParamArray& owner, float measures)
{
    const MidiParam::Range range { 1.0f / 64.0f, 16.0f, 0.0f, 0.2f };
    auto& length = owner.addParam ("Slice Length", range);
    length.setQProps (QuantizeType::beat, range);
    length.setBeatQuant (BeatQuantizations::straight);
    length.setLabelPrefix ("1/");
    length.setParamValue (measures, false);
    return length;
}

void addCues (ObjectWithParamArray& owner, bool dimClearButtons)
{
    for (int cue = 0; cue < numCues; ++cue)
        addCueButton (owner, "Cue" + juce::String (cue + 1), juce::String (cue + 1), getCueColour (cue));

    // A second loop keeps the clear buttons together after all the cues. DeckParam counts on this:
    // its firstClearCue lies eight places after firstCue, so adding them in pairs would shift the
    // indices.
    for (int cue = 0; cue < numCues; ++cue)
    {
        const auto colour = getCueColour (cue);
        // All the clear buttons show the same "X", so only the id and the colour tell them apart;
        // dimming keeps the cue's hue.
        addCueButton (owner, "Clear Cue" + juce::String (cue + 1), "X",
                      dimClearButtons ? colour.withSaturation (0.2f).withBrightness (0.2f) : colour);
    }
}

void setColour (MidiParam& param, juce::Colour colour)
{
    param.getParam()->setColor (colour, false);
}

void setLook (MidiParam& param, juce::Colour colour, Icon offIcon, Icon onIcon)
{
    setColour (param, colour);
    param.getParam()->setIconPath (getIconPath (offIcon));
    param.getParam()->setOnIconPath (getIconPath (onIcon));
}
} // namespace spinroll::ParamSetup
