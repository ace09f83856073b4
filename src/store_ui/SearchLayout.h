#pragma once

#include "store_ui/LibrarySearch.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{

/** A search field over a list of a processor's presets and, if it takes audio, of samples and tracks.
    A double-click or the return key loads the selected row into the processor, which must outlive this view.
*/
class SearchLayout : public ColorShiftingComponent,
                     private juce::ListBoxModel,
                     private juce::ChangeListener
{
public:
    explicit SearchLayout (InternalPlugin& processor);

    /** Invalid while no row is selected. */
    juce::ValueTree getSelectedRecord() const;
    void loadSelected();

    std::function<void()> onSelectionChange;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void addSectionButton (const juce::String& name, LibrarySearch::Section buttonSection);
    void runSearch();

    int getNumRows() override { return (int) rows.size(); }
    juce::String getNameForRow (int row) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void selectedRowsChanged (int) override;
    void listBoxItemDoubleClicked (int, const juce::MouseEvent&) override { loadSelected(); }
    void returnKeyPressed (int) override { loadSelected(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const LibrarySearch::Result* getRow (int row) const;

    LibrarySearch model;
    LibrarySearch::Section section = LibrarySearch::Section::presets;
    std::vector<LibrarySearch::Result> rows;

    juce::TextEditor field { "search" };
    juce::OwnedArray<juce::TextButton> sectionButtons;
    juce::ListBox list { "results", this };
};

} // namespace spinroll
