/*
 * Lists recent MIDI messages from the shared data and highlights those from the control that was
 * clicked. mouseDown() stores a message, not a row number, so the highlight follows the control
 * when the list moves on. Painting and clicking share the row height and the limit for the
 * one-line view, which must stay in step.
 */
#include "ui/widgets/MidiMonitor.h"

#include "core/MySharedData.h"
#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int rowPitch = 20;
constexpr size_t numRows = 10;
constexpr int leastHeightForList = 26;

bool comeFromSameControl (const juce::MidiMessage& a, const juce::MidiMessage& b)
{
    if (a.getChannel() != b.getChannel())
        return false;

    if (a.isController() && b.isController())
        return a.getControllerNumber() == b.getControllerNumber();

    // Note-on and note-off of one key count as the same control. Other kinds, such as pitch bend,
    // match nothing.
    return a.isNoteOnOrOff() && b.isNoteOnOrOff() && a.getNoteNumber() == b.getNoteNumber();
}
} // namespace

MidiMonitor::MidiMonitor()
{
    startTimer (100);
}

MidiMonitor::~MidiMonitor() = default;

void MidiMonitor::paint (juce::Graphics& g)
{
    const auto messages = sharedData->getRecentNotes().getMessages();
    const auto text = findColour (Palette::text);

    g.fillAll (findColour (Palette::backgroundDark));

    if (messages.empty())
    {
        g.setColour (text.withAlpha (0.5f));
        g.setFont (compat::makeFont (12.0f, juce::Font::italic));
        g.drawFittedText ("last message received", getLocalBounds(), juce::Justification::centred, 1);
    }
    else if (getHeight() < leastHeightForList)
    {
        g.setColour (text);
        g.drawFittedText (messages.front().getDescription(), getLocalBounds(), juce::Justification::centred, 1);
    }
    else
    {
        // At most ten rows are drawn, even when the panel has room for more.
        for (size_t row = 0; row < std::min (numRows, messages.size()); ++row)
        {
            g.setColour (comeFromSameControl (messages[row], selected) ? findColour (Palette::accent) : text);
            g.drawFittedText (messages[row].getDescription(), 4, rowPitch * static_cast<int> (row), getWidth() - 8,
                              rowPitch + 2, juce::Justification::centredLeft, 1);
        }
    }

    g.setColour (findColour (Palette::panelLight));
    g.drawRect (getLocalBounds(), 2);
}

void MidiMonitor::mouseDown (const juce::MouseEvent& e)
{
    const auto messages = sharedData->getRecentNotes().getMessages();
    // A click at y = 45 gives row 2. In the one-line view it means the first message, wherever it
    // falls.
    const auto row = static_cast<size_t> (getHeight() < leastHeightForList ? 0 : e.y / rowPitch);

    // A click below the last entry keeps the earlier selection.
    if (row < std::min (numRows, messages.size()))
        selected = messages[row];

    repaint();
}
} // namespace spinroll
