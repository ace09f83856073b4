/*
 * Connects a text field, optional section buttons and a list to a search model. An edit or a
 * change of section goes through runSearch(), and the model's change message copies the results
 * into rows, from which the list is counted, painted and loaded. The selection is carried over by
 * name when the rows are replaced, and the owner is told through onSelectionChange.
 */
#include "store_ui/SearchLayout.h"

#include "store_ui/PanelStyle.h"

namespace spinroll
{
using namespace panelStyle;

SearchLayout::SearchLayout (InternalPlugin& processor) : model (processor)
{
    setUpTextField (field, "Search");
    field.onTextChange = [this] { runSearch(); };
    addAndMakeVisible (field);

    // Without these buttons the section keeps its initial value, presets.
    if (processor.canLoadAudio())
    {
        addSectionButton ("Presets", LibrarySearch::Section::presets);
        addSectionButton ("Samples", LibrarySearch::Section::samples);

        if (processor.browserFlag)
            addSectionButton ("Tracks", LibrarySearch::Section::tracks);
    }

    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    // The listener has to be in place before the first search, or the list would miss those
    // results.
    model.addChangeListener (this);
    runSearch();
    setSize (450, 420);
}

void SearchLayout::addSectionButton (const juce::String& name, LibrarySearch::Section buttonSection)
{
    constexpr int sectionGroup = 1;

    auto* button = sectionButtons.add (new juce::TextButton (name));
    button->setClickingTogglesState (true);
    button->setRadioGroupId (sectionGroup);
    button->setToggleState (buttonSection == section, juce::dontSendNotification);
    addAndMakeVisible (button);

    button->onClick = [this, button, buttonSection]
    {
        // A click in a radio group can also run onClick of the button that is being switched off,
        // so only the one that is now on sets the section.
        if (button->getToggleState())
        {
            section = buttonSection;
            runSearch();
        }
    };
}

void SearchLayout::runSearch()
{
    model.search (section, field.getText());
    // Delivers the change message now instead of through the message loop, so rows match the query
    // when this returns.
    model.dispatchPendingMessages();
}

void SearchLayout::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Rows come and go while the library is scanned, so the selection follows the name.
    const auto selected = getNameForRow (list.getSelectedRow());
    // Replaced only after the old name has been read, since getNameForRow() looks into this same
    // vector.
    rows = model.getResults();
    list.updateContent();

    // If "Kick" moves from row 2 to row 5, row 5 is selected, without scrolling to it. With no
    // selection the name is empty, which no result's name is, so nothing is found and the list
    // stays unselected.
    if (const auto found = std::ranges::find (rows, selected, &LibrarySearch::Result::name); found != rows.end())
        list.selectRow ((int) (found - rows.begin()), true);
    else
        list.deselectAllRows();

    // Called directly because the list reports only changes of row number, while the record behind
    // an unchanged number may be a different one.
    selectedRowsChanged (0);
    repaint();
}

// Gives null for -1, the list's value for no selection, and for rows past the end. The pointer
// leads into rows and is valid only until the next change message replaces them.
const LibrarySearch::Result* SearchLayout::getRow (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? &rows[(size_t) row] : nullptr;
}

juce::String SearchLayout::getNameForRow (int row)
{
    return getRow (row) != nullptr ? getRow (row)->name : juce::String();
}

juce::ValueTree SearchLayout::getSelectedRecord() const
{
    const auto* row = getRow (list.getSelectedRow());
    return row != nullptr ? row->record : juce::ValueTree();
}

void SearchLayout::loadSelected()
{
    if (const auto* row = getRow (list.getSelectedRow()))
        model.load (*row);
}

void SearchLayout::selectedRowsChanged (int)
{
    // The callback may still be empty, as it is during the search in the constructor.
    juce::NullCheckedInvocation::invoke (onSelectionChange);
}

void SearchLayout::paintListBoxItem (int index, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto* row = getRow (index);

    // A ListBox may ask for rows beyond the last one to be painted.
    if (row == nullptr)
        return;

    if (isSelected)
        g.fillAll (findColour (Palette::panelLight).withAlpha (0.5f));

    auto area = juce::Rectangle (width, height).reduced (margin, 0);
    // Trimming removes the leading space when there is no detail, which leaves "(store)".
    const auto detail = row->isLocal ? row->detail : (row->detail + " (store)").trim();

    paintCaption (g, *this, detail, area.removeFromRight (width / 3), juce::Justification::centredRight);
    paintText (g, *this, row->name, area);
}

void SearchLayout::paint (juce::Graphics& g)
{
    paintBackground (g, *this);
    paintWell (g, *this, list.getBounds());

    if (rows.empty())
        paintCaption (g, *this, "Nothing found", list.getBounds(), juce::Justification::centred);
}

void SearchLayout::resized()
{
    auto area = getLocalBounds().reduced (margin);
    field.setBounds (area.removeFromTop (rowHeight));
    area.removeFromTop (margin);

    if (! sectionButtons.isEmpty())
    {
        auto row = area.removeFromTop (rowHeight);
        // Whole pixels only: at the initial size three buttons share 434 pixels, get 144 each and
        // leave 2 free on the right.
        const auto buttonWidth = row.getWidth() / sectionButtons.size();

        for (auto* button : sectionButtons)
            button->setBounds (row.removeFromLeft (buttonWidth));

        area.removeFromTop (margin);
    }

    list.setBounds (area);
}

} // namespace spinroll
