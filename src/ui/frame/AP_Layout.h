#pragma once

#include "support/ClickThrough.h"
#include "ui/style/ColorShiftingComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class AudioLevelIndicator;
class CPU_Monitor;
class InternalPlugin;
class MetronomeWidget;
class MidiParam;
class MySharedData;
class NotificationScreen;
class PresetQuickLaunch;
class PresetsComboBox;
class QM_Button;

/** The frame around a processor's own view: the toolbar, the two rows that fold out under it, and the marks of the
    bypassed and "live" states. It always lays out at its natural size; AP_Editor scales it. Message thread only.
*/
class AP_Layout : public ColorShiftingComponent,
                  private juce::Timer
{
public:
    /** The least room that a processor's view is given. */
    static constexpr int minViewWidth = 300, minViewHeight = 200;

    enum MenuId
    {
        account = 1,
        audioSettings = 2,
        colours = 3,
        mods = 4,
        debugView = 6,
        refreshCurrentPreset = 7,
        refreshAllPresets = 8,
        downloadAllPackPresets = 9,
        exportCurrent = 10,
        exportAllPacks = 11,
        noGraphPainting = 12,
        noAudioProcessing = 13
    };

    AP_Layout (std::unique_ptr<juce::Component> view, InternalPlugin& shownProcessor);
    ~AP_Layout() override;

    /** The frame that a component lies in, or null. */
    static AP_Layout* findAround (const juce::Component& component);

    InternalPlugin& getProcessor() const noexcept { return processor; }
    juce::Component& getNativeUI() const noexcept { return *nativeUI; }
    int getNativeMinWidth() const noexcept { return nativeMinWidth; }

    /** Appends a control to the toolbar's left group, at its own width and without changing its visibility.
        The caller keeps owning it.
    */
    void addToolbarItem (juce::Component& item);

    /** Shows or hides the preset controls, until the next layout. */
    void setToolbarVisible (bool shouldBeVisible);

    /** Shows or hides the button that opens the modulation row. */
    void showRecMods (bool shouldShow);

    /** Adds meters of the processor's strips to the toolbar. */
    void showAudioLevels (bool in, bool out);

    /** In mini mode the processor's view fills the parent and there is no toolbar. */
    void setMiniMode (bool shouldBeMini);
    bool isMiniMode() const noexcept { return miniMode; }
    void resized_mini();

    /** Opens the modulation window on a parameter (null: the first) and a modulator (-1: the window's choice). */
    void showAutomation (MidiParam* param, int modSlot);
    void launchAccountUI();
    void toggleDebugUI();

    juce::PopupMenu createMainMenu() const;
    void handleMenuResult (int itemId);

    /** Where paintOverChildren() draws the marks of the bypassed and "live" states over the children just now, in the
        frame's own coordinates; empty while the processor is on and not "live". A view that takes the window's glow
        into its own picture leaves this out, since the glow lies over the marks.
    */
    juce::RectangleList<int> getOverlayArea() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    struct OverlayState
    {
        bool live = false, enabled = true, recording = false;

        bool operator== (const OverlayState&) const = default;
    };

    /** The marks of the overlay state: each area is empty where nothing is drawn. */
    struct StateMarks
    {
        juce::Rectangle<int> dimmed, strip, ring;
        juce::Colour colour;
    };

    void timerCallback() override;
    OverlayState readOverlayState() const;
    StateMarks getStateMarks() const;

    void setUpSwitches();
    void setUpPresetControls();
    void setUpMenuButton();
    juce::PopupMenu createAdminMenu() const;
    void showColourShifter();

    void layOutFullFrame();
    int layOutLeftGroup();
    void layOutPresetGroup (int leftGroupEnd);
    void layOutRightGroup();
    int layOutRows();

    juce::SharedResourcePointer<MySharedData> sharedData;
    InternalPlugin& processor;
    std::unique_ptr<juce::Component> nativeUI;
    const int nativeMinWidth, nativeMinHeight;

    std::unique_ptr<NotificationScreen> notificationScreen;
    std::unique_ptr<MetronomeWidget> metronome;
    std::unique_ptr<CPU_Monitor> cpuMonitor;
    std::unique_ptr<QM_Button> enableButton, liveButton;
    std::unique_ptr<AudioLevelIndicator> inputMeter, outputMeter;
    std::unique_ptr<juce::Component> modRow;
    std::unique_ptr<PresetQuickLaunch> quickLaunch;
    std::unique_ptr<PresetsComboBox> presetsBox;
    juce::DrawableButton automationButton { "Automation Tools", juce::DrawableButton::ImageFitted };
    juce::DrawableButton favouritesButton { "favorites", juce::DrawableButton::ImageFitted };
    juce::DrawableButton menuButton { "menu", juce::DrawableButton::ImageFitted };
    juce::DrawableButton saveButton { "save program", juce::DrawableButton::ImageFitted };
    juce::DrawableButton browseButton { "browse presets", juce::DrawableButton::ImageFitted };
    juce::DrawableButton refreshButton { "Refresh", juce::DrawableButton::ImageFitted };
    juce::TextButton prevButton { "<" }, nextButton { ">" }, debugButton { "DEBUG" };
    juce::Array<juce::Component::SafePointer<juce::Component>> toolbarItems;
    juce::Component::SafePointer<juce::Component> colourShifter;
    // One for the process: frames that each had one would show every tip as many times.
    juce::SharedResourcePointer<ClickThroughTooltipWindow> tooltipWindow;

    OverlayState overlayState;
    bool miniMode = false;
    bool isLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AP_Layout)
};
} // namespace spinroll
