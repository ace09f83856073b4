#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class MySharedData;
class SpinrollProcessor;
class VinylAdaptor;

/** The "Vinyl Control" window's content: the first deck's timecode kind, its input pair and its decoder's set-up. */
class QV_VinylControlPanel : public ColorShiftingComponent,
                             private juce::ChangeListener
{
public:
    explicit QV_VinylControlPanel (SpinrollProcessor&);
    ~QV_VinylControlPanel() override;

    /** Shows the processor's present kind and pair. */
    void refreshUI();

    /** The two lists' choices, under "Controllers". Loading them applies them. */
    void saveMidiMap (juce::ValueTree) const;
    void loadMidiMap (juce::ValueTree);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    bool isStandalone() const noexcept;
    bool listsDeviceChannels() const noexcept;
    void listDeviceChannels();
    void pairChosen();
    void selectAdaptorPair();
    void typeChosen();

    SpinrollProcessor& processor;
    VinylAdaptor& adaptor;
    juce::SharedResourcePointer<MySharedData> sharedData;
    std::unique_ptr<juce::Component> setupLayout;
    juce::ComboBox typeList { "Vinyl Type" }, channelList { "Vinyl Channels" };
    juce::DrawableButton audioSettingsButton { "Audio Settings", juce::DrawableButton::ImageOnButtonBackground };
    juce::TextButton advancedButton { "Advanced" };
};
} // namespace spinroll
