#pragma once

#include "effect_ui/EffectEditor.h"
#include "online/API_Adaptor.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/ImageBox.h"

namespace spinroll
{
class SearchLayout;
class SpacefetchProcessor;
enum class Icon;

/** The Spacefetch reverb's editor: a picture of the space whose impulse response is loaded, under a panel of the
    controls with the output meter and a browser of the library and the store, each shown by its own switch. A button
    over the browser loads an impulse response from disk.

    While the debug view is on, an administrator also gets a button that sets the space's picture, and the views of
    the compressor and of the EQ. The processor must outlive the editor. Message thread only.
*/
class SpacefetchUI : public EffectEditor,
                     private juce::Button::Listener
{
public:
    /** Covers the editor while the effect has muted itself for feedback, until it is clicked. */
    class FeedbackAlert : public juce::Component,
                          private juce::Timer
    {
    public:
        explicit FeedbackAlert (SpacefetchProcessor& processor);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        void timerCallback() override;

        SpacefetchProcessor& processor;
    };

    /** The effect's knobs in a column, on a bevelled panel. The output meter shows the last parameter instead. */
    class ParamPanel : public EffectEditor
    {
    public:
        explicit ParamPanel (SpacefetchProcessor& processor);

        void paint (juce::Graphics&) override;
        void resized() override;
    };

    explicit SpacefetchUI (SpacefetchProcessor& processor);
    ~SpacefetchUI() override;

    /** Shows the picture of the effect's current preset: the store's for its asset, else one that came with it. */
    void refreshUI() override;

    /** What the choosers give. A file that is not of the right kind changes nothing. */
    void loadImpulseFile (const juce::File& file);
    void loadImage (const juce::File& file);

    ImageBox& getPicture() noexcept { return picture; }
    ParamPanel& getPanel() noexcept { return panel; }
    AudioLevelIndicator& getMeter() noexcept { return meter; }
    SearchLayout& getBrowser() noexcept { return *browser; }
    FeedbackAlert& getAlert() noexcept { return alert; }
    juce::Button& getControlsToggle() noexcept { return controlsToggle; }
    juce::Button& getBrowserToggle() noexcept { return browserToggle; }
    juce::Button& getLoadButton() noexcept { return loadButton; }
    juce::Button& getImageButton() noexcept { return imageButton; }

    /** Null unless an administrator opened the editor. */
    juce::Component* getCompressorView() const noexcept { return compressorView.get(); }
    juce::Component* getEqView() const noexcept { return eqView.get(); }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void setUpButton (juce::DrawableButton& button, Icon icon, const juce::String& tooltip);
    void launchChooser (const juce::String& title, const juce::String& patterns, int flags,
                        void (SpacefetchUI::*handleResult) (const juce::File&));

    bool showsAdministration() const;
    void showPictureForAsset (int assetId);
    void showFactoryPicture();
    void clearPicture();
    void publishPreset (const juce::String& name);
    void paintNotLoaded (juce::Graphics&);
    void paintFeedbackWarning (juce::Graphics&);

    SpacefetchProcessor& processor;
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageFitted };
    juce::DrawableButton imageButton { "art", juce::DrawableButton::ImageFitted };
    AudioLevelIndicator meter;
    juce::DrawableButton controlsToggle { "controls", juce::DrawableButton::ImageFitted };
    juce::DrawableButton browserToggle { "controls", juce::DrawableButton::ImageFitted };
    ImageBox picture;
    API_Adaptor client;
    std::unique_ptr<SearchLayout> browser;
    std::unique_ptr<juce::Component> compressorView, eqView;
    FeedbackAlert alert;
    ParamPanel panel;
    juce::GlowEffect glow;
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace spinroll
