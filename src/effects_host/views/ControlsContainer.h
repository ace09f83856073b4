#pragma once

#include "effects_host/views/DynamicControl.h"

namespace spinroll
{
/** A cell that shows one of a chain's custom controls, or else a button for each of them. */
class ControlsContainer : public DynamicControl,
                          private juce::ChangeListener
{
public:
    explicit ControlsContainer (EffectsHost* host);

    /** A container without a chain, around a given control. */
    explicit ControlsContainer (std::unique_ptr<juce::Component> control);
    ~ControlsContainer() override;

    /** Null changes nothing. */
    void setControlToView (std::unique_ptr<juce::Component> control);

    /** Case is ignored. A name that the chain does not list clears the container. */
    void setControlToView (const juce::String& name);
    void setControlToView (int index);

    juce::Component* getShownControl() const noexcept { return shownControl.get(); }

    /** Goes back to the buttons. */
    void clearUI();

    juce::String getTooltip() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using DynamicControl::keyPressed;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { resized(); }
    void addControlButtons (const juce::StringArray& names);
    void layOutControlButtons();

    juce::OwnedArray<juce::TextButton> controlButtons;
    juce::DrawableButton closeButton { "load", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Component> shownControl;
};
} // namespace spinroll
