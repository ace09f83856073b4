/*
 * Lets the user narrow a parameter's range and edit its MIDI mappings. Moving a handle runs
 * applyRange, which writes to the parameter's value object; the learn button maps the message
 * selected in the monitor. The mapping list keeps no copy but reads the parameter whenever it
 * paints, so a change made here has to be followed by a repaint.
 */
#include "ui/widgets/ParameterEditor.h"

#include "core/params/MidiParam.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
// Shared by paint and mouseDown, which must agree on the rows: a click at y = 30 gives 30 / 22 =
// 1, the second mapping.
constexpr int mappingRowPitch = 22;
} // namespace

void ParameterEditor::MidiMapUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::backgroundDark));

    if (editor.param == nullptr)
        return;

    juce::Rectangle row (4, 2, getWidth() - 8, 20);

    for (const auto& mapping : editor.param->getMappings())
    {
        g.setColour (mapping.fine ? juce::Colours::green : juce::Colours::white);
        g.drawText (mapping.message.getDescription(), row, juce::Justification::centredLeft);
        row.translate (0, mappingRowPitch);
    }
}

void ParameterEditor::MidiMapUI::mouseDown (const juce::MouseEvent& e)
{
    if (editor.param == nullptr)
        return;

    if (const auto mapping = editor.param->getMapping (e.y / mappingRowPitch))
        editor.param->setAsFineMessage (mapping->message, ! mapping->fine);

    repaint();
}

ParameterEditor::ParameterEditor (MidiParam& parameter) : param (&parameter)
{
    const auto full = parameter.getMaxRange(), current = parameter.getCurrentRange();

    // With the parameter's skew, so that a handle's place means the same value to both.
    rangeSlider.setRange (full.start, full.end);
    rangeSlider.setSkewFactor (full.skew, full.symmetricSkew);
    // Done without notification and before onValueChange is assigned, so that opening the panel
    // does not write to the parameter.
    rangeSlider.setMinAndMaxValues (current.start, current.end, juce::dontSendNotification);
    rangeSlider.onValueChange = [this] { applyRange(); };
    learnButton.onClick = [this] { learnSelectedMessage(); };

    for (auto* child : std::initializer_list<juce::Component*> { &rangeSlider, &learnButton, &monitor, &mapView })
        addAndMakeVisible (child);

    // Comes last because it triggers resized, which places the children.
    setSize (420, 400);
}

ParameterEditor::~ParameterEditor() = default;

void ParameterEditor::resized()
{
    rangeSlider.setBounds (10, 10, 100, 20);
    learnButton.setBounds (10, 100, 60, 20);
    monitor.setBounds (4, 120, getWidth() / 2 - 8, 200);
    mapView.setBounds (monitor.getBounds().withX (getWidth() / 2));
}

void ParameterEditor::applyRange()
{
    constexpr double narrowest = 0.01, lowestEnd = 0.1;

    if (param == nullptr)
        return;

    // Works on handle positions from 0 to 1. The lower one stops at 0.99 to leave room for the
    // 0.01 added when the handles meet: both at 0.5 give 0.5 to 0.51, and both at 0 give 0 to 0.1.
    const auto low =
        juce::jlimit (0.0, 1.0 - narrowest, rangeSlider.valueToProportionOfLength (rangeSlider.getMinValue()));
    const auto high = juce::jlimit (lowestEnd, 1.0, rangeSlider.valueToProportionOfLength (rangeSlider.getMaxValue()));
    const auto start = param->convertFrom0to1 (static_cast<float> (low));
    const auto end = param->convertFrom0to1 (static_cast<float> (low < high ? high : low + narrowest));

    // On the value object, since the parameter's own setter would also replace a full range of 0 to 1.
    if (start < end)
        param->getParam()->setRange (start, end);

    param->sendChangeMessage();
}

void ParameterEditor::learnSelectedMessage()
{
    const auto& message = monitor.getSelectedMessage();

    // The empty message held before the first click fails this test, so nothing is mapped then.
    if (param != nullptr && (message.isController() || message.isNoteOnOrOff()))
        param->mapMidiCommand (MidiMessageParsed (message, juce::String()));

    mapView.repaint();
}
} // namespace spinroll
