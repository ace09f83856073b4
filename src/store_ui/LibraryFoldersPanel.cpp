/*
 * Lists the folders of the library and lets the user add, rescan or remove them. Folders from the
 * chooser, the rescan button and drops all go through scan to the library, whose change messages
 * bring the panel up to date through refresh. The panel keeps its own copy of the folder list, and
 * the rows are indexes into it.
 */
#include "store_ui/LibraryFoldersPanel.h"

#include "store_ui/PanelStyle.h"
#include "ui/widgets/Screen.h"

namespace spinroll
{
using namespace panelStyle;

namespace
{
// Only 1 is singular: "0 samples", "1 sample", "2 samples".
juce::String countOf (int count, const juce::String& noun)
{
    return juce::String (count) + " " + noun + (count == 1 ? "" : "s");
}

juce::Array<juce::File> getFoldersAmong (const juce::StringArray& paths)
{
    juce::Array<juce::File> found;

    for (const auto& path : paths)
        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            found.add (path);

    return found;
}
} // namespace

LibraryFoldersPanel::LibraryFoldersPanel (LibraryManager& libraryToShow) : library (&libraryToShow)
{
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    addButton.onClick = [this] { chooseFolder(); };
    rescanButton.onClick = [this] { scan (folders); };
    removeButton.onClick = [this] { removeSelectedFolder(); };

    for (auto* button : { &addButton, &rescanButton, &removeButton })
        addAndMakeVisible (button);

    libraryToShow.addChangeListener (this);
    refresh();
    setSize (400, 240);
}

LibraryFoldersPanel::~LibraryFoldersPanel()
{
    // The library may have gone before the panel, so it is tested here and in the other methods
    // that use it.
    if (library != nullptr)
        library->removeChangeListener (this);
}

// If the library has gone, the last known folders and status stay on show.
void LibraryFoldersPanel::refresh()
{
    if (library == nullptr)
        return;

    folders = library->getDirectories();
    status = (library->isScanning() ? "Scanning: " : "")
             + countOf (library->getNumItems (LibraryManager::Section::samples), "sample") + ", "
             + countOf (library->getNumItems (LibraryManager::Section::tracks), "track");

    // The folders must be replaced before this, as the rows are drawn from them. The remove button
    // is then updated by hand, since new content need not cause a selection callback.
    list.updateContent();
    rescanButton.setEnabled (! folders.isEmpty());
    selectedRowsChanged (0);
    repaint();
}

void LibraryFoldersPanel::selectedRowsChanged (int)
{
    removeButton.setEnabled (list.getNumSelectedRows() > 0);
}

void LibraryFoldersPanel::chooseFolder()
{
    // Kept as a member because the chooser must live as long as its asynchronous dialog.
    chooser = std::make_unique<juce::FileChooser> ("Scan for Audio",
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory));
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [panel = SafePointer (this)] (const juce::FileChooser& finished)
                          {
                              if (panel != nullptr)
                                  panel->scan (finished.getResults());
                          });
}

void LibraryFoldersPanel::scan (const juce::Array<juce::File>& foldersToScan)
{
    if (library != nullptr)
        for (const auto& folder : foldersToScan)
            library->scanDirectory (folder);
}

void LibraryFoldersPanel::removeSelectedFolder()
{
    // Without a selection the row is -1, for which the array returns an empty File, and nothing is
    // removed.
    if (const auto folder = folders[list.getSelectedRow()]; library != nullptr && folder != juce::File())
        library->removeDirectory (folder);

    // The selection is a row number, which after a removal could stand for a different folder.
    list.deselectAllRows();
}

// One folder among the dragged items is enough. Plain files dragged with it are left out when
// dropped.
bool LibraryFoldersPanel::isInterestedInFileDrag (const juce::StringArray& paths)
{
    return ! getFoldersAmong (paths).isEmpty();
}

void LibraryFoldersPanel::filesDropped (const juce::StringArray& paths, int, int)
{
    scan (getFoldersAmong (paths));
}

void LibraryFoldersPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (isSelected)
        g.fillAll (findColour (Palette::panelLight).withAlpha (0.4f));

    paintText (g, *this, folders[row].getFullPathName(), juce::Rectangle (width, height).reduced (margin, 0));
}

void LibraryFoldersPanel::paint (juce::Graphics& g)
{
    paintBackground (g, *this);
    paintWell (g, *this, list.getBounds());
    paintCaption (g, *this, status, statusArea);

    if (folders.isEmpty())
        paintCaption (g, *this, "Add or drop a folder of audio files", list.getBounds(), juce::Justification::centred);
}

void LibraryFoldersPanel::resized()
{
    auto area = getLocalBounds().reduced (margin);
    auto buttons = area.removeFromBottom (rowHeight);
    // Adding one margin makes three buttons and two gaps fill the row. With a margin of 10 and a
    // row of 380, each share is 130, each button 120, and 3 * 120 + 2 * 10 is 380 again.
    const auto buttonWidth = (buttons.getWidth() + margin) / 3;

    for (auto* button : { &addButton, &rescanButton, &removeButton })
    {
        button->setBounds (buttons.removeFromLeft (std::max (0, buttonWidth - margin)));
        buttons.removeFromLeft (margin);
    }

    // Taken after the buttons, so the status sits above them and the list gets what remains.
    statusArea = area.removeFromBottom (rowHeight + margin);
    list.setBounds (area);
}

// Opens a panel on this manager and hands its ownership to the screen.
void LibraryManager::selectLibraryPaths()
{
    Screen::show (std::make_unique<LibraryFoldersPanel> (*this), "Scan for Audio", nullptr);
}
} // namespace spinroll
