#pragma once

#include "core/params/ParamLinkableComponent.h"
#include "ui/style/ColorShiftingComponent.h"
#include "ui/widgets/HeldGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class MidiParam;
class MySharedData;

/** The on/off control of a parameter. It shows the parameter's icon or name, and glows while the parameter learns or
    is modulated. A press toggles the parameter, or holds a momentary one until the release.

    Without a parameter it draws nothing and ignores the mouse. Message thread only.
*/
class QM_Button : public ColorShiftingComponent,
                  public juce::ChangeListener,
                  public juce::SettableTooltipClient,
                  public juce::KeyListener,
                  public ParamLinkableComponent
{
public:
    explicit QM_Button (MidiParam* parameter = nullptr);
    ~QM_Button() override;

    /** The bound parameter. A button that has none makes one of its own. */
    MidiParam* getMidiParam();

    /** Binds another parameter and makes that a switch. Null unbinds the button. */
    void setMidiParam (MidiParam* newParam);

    /** Makes the bound parameter a switch that is held (momentary) or toggled. */
    void setAsButton (bool momentary);

    /** Takes juce::Button::ConnectedEdgeFlags. Any connected edge makes the corners square. */
    void setConnectedEdges (int edges);
    int getConnectedEdges() const noexcept { return connectedEdges; }

    /** Takes over the parameter's colour and its learning or modulated state. */
    void refreshUI();

    /** Shortcuts are recorded, but no key presses the button. */
    void addShortcut (const juce::KeyPress& key);
    const juce::Array<juce::KeyPress>& getShortcuts() const noexcept { return shortcuts; }
    void clearShortcuts() {}
    bool isShortcutPressed() const noexcept { return false; }
    void waitForKeyPress();
    bool isWaitingForKey() const noexcept { return waitingForKey; }

    /** Runs after each press that reached the parameter. */
    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool, juce::Component*) override { return false; }

protected:
    /** The bound parameter while it exists; never makes one. */
    MidiParam* getUsableParam() const noexcept;

private:
    class Watcher;

    void bind (MidiParam* newParam);

    /** Ends the press that is under way, and with it a momentary value. */
    void letGo();
    juce::Colour getFaceColour (const MidiParam&, bool isOn, bool hasIcon) const;

    juce::SharedResourcePointer<MySharedData> buttonSharedData;
    std::unique_ptr<MidiParam> ownParam;
    juce::WeakReference<MidiParam> boundParam;
    std::unique_ptr<Watcher> watcher;
    HeldGesture gesture;
    juce::GlowEffect glow;
    juce::Array<juce::KeyPress> shortcuts;
    juce::Component::SafePointer<juce::Component> keySource;
    int connectedEdges = juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;
    bool waitingForKey = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QM_Button)
};
} // namespace spinroll
