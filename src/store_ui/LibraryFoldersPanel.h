/*
 * Declares a panel that lists a library's folders and serves as the model of its own list box. The
 * list takes its row count from an array held in the panel, and each change message that reaches
 * the panel leads to refresh().
 */
#pragma once

#include "online/LibraryManager.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** The content of the "Scan for Audio" window: the library's folders, which can be added, scanned again and removed.
    Folders can also be dropped onto it. */
class LibraryFoldersPanel : public ColorShiftingComponent,
                            public juce::FileDragAndDropTarget,
                            private juce::ListBoxModel,
                            private juce::ChangeListener
{
public:
    explicit LibraryFoldersPanel (LibraryManager& libraryToShow);
    ~LibraryFoldersPanel() override;

    bool isInterestedInFileDrag (const juce::StringArray& paths) override;
    void filesDropped (const juce::StringArray& paths, int, int) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override { return folders.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void selectedRowsChanged (int) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }

    void refresh();
    void chooseFolder();
    void scan (const juce::Array<juce::File>& foldersToScan);
    void removeSelectedFolder();

    // Weak, so the panel does not keep the library alive; it turns null once the library is
    // destroyed and has to be checked before use.
    juce::WeakReference<LibraryManager> library;
    juce::Array<juce::File> folders;
    juce::String status;
    juce::Rectangle<int> statusArea;

    // Declared after folders, which getNumRows() reads: the array exists before the list is built
    // and is destroyed after it.
    juce::ListBox list { "folders", this };
    juce::TextButton addButton { "Add Folder" };
    juce::TextButton rescanButton { "Rescan" };
    juce::TextButton removeButton { "Remove" };
    // A member, since a chooser that is shown asynchronously has to live until its callback has
    // run.
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace spinroll
