/*
 * Drives the reverb's editor around two pieces of shared state. The switches' toggle states decide
 * what resized() shows, so clicking one simply lays the editor out again. The processor's feedback
 * flag is polled by the alert's timer, read again in painting for the meter's glow and warning,
 * and cleared by a click on the alert. Files picked in a chooser arrive later, on a callback, and
 * go through an extension check before they reach the processor or the picture. refreshUI() picks
 * the picture from the asset's store record, a factory folder, or nothing.
 */
#include "effect_ui/SpacefetchUI.h"

#include "core/MySharedData.h"
#include "core/StateKeys.h"
#include "effect_ui/graphs/TransferCurve.h"
#include "effects/spectral/SpacefetchProcessor.h"
#include "online/DownloadLinks.h"
#include "store_ui/SearchLayout.h"
#include "support/Folders.h"
#include "support/JuceCompat.h"
#include "support/SafeFiles.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using P = SpacefetchProcessor::Param;

const juce::Identifier thumbLinkKey { "thumb_link" };
const juce::Identifier thumbFileNameKey { "thumb_fileName" };

constexpr auto impulseExtensions = { "wav", "aif", "mp3", "aiff" };
constexpr auto pictureExtensions = { "png", "jpg", "jpeg" };

/** Where the pictures of the spaces that come with the effect lie, named after their presets without blanks. */
constexpr auto pictureFolder = "30";
// Tried in this order by showFactoryPicture(). The upper-case ending matters where file names are
// case-sensitive.
constexpr auto pictureEndings = { ".png", ".jpeg", ".jpg", ".JPG" };

// How often the alert looks at the feedback flag, about three times a second.
constexpr int alertMs = 333;
constexpr float alertTextHeight = 22.0f;
const juce::Colour alertColour { 0xffff8c00 };
const juce::Colour warningColour { 0xffffa500 };
constexpr int glowRadius = 3;

constexpr int margin = 4;
constexpr int toggleSize = 25, smallButtonSize = 20;
constexpr int stripWidth = 70;
constexpr int meterWidth = 25;
constexpr float browserShare = 0.3f;
constexpr int imageButtonSize = 30;

// The extension comes with its dot, so it is searched for the wanted text rather than compared:
// ".WAV" matches "wav", and ".aiff" already matches "aif". A file without an extension matches
// nothing.
bool hasExtensionAmong (const juce::File& file, std::initializer_list<const char*> extensions)
{
    const auto extension = file.getFileExtension();
    return std::any_of (extensions.begin(), extensions.end(),
                        [&] (const char* wanted) { return extension.containsIgnoreCase (wanted); });
}

void drawAlertText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (alertColour);
    g.setFont (compat::makeFont (alertTextHeight));
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace

//==============================================================================
SpacefetchUI::FeedbackAlert::FeedbackAlert (SpacefetchProcessor& processorToWatch) : processor (processorToWatch)
{
    // The flag is polled, so the timer has to run while the alert is hidden too.
    startTimer (alertMs);
}

void SpacefetchUI::FeedbackAlert::timerCallback()
{
    // The timer only ever shows the alert; hiding it is left to mouseDown().
    if (! isVisible() && processor.isFeedbackDetected())
    {
        setVisible (true);
        repaint();
    }
}

void SpacefetchUI::FeedbackAlert::paint (juce::Graphics& g)
{
    if (! processor.isFeedbackDetected())
        return;

    g.fillAll (getPaletteColour (Palette::background).withAlpha (0.7f));
    drawAlertText (g, "-= Feedback Detected =-", getLocalBounds());
}

void SpacefetchUI::FeedbackAlert::mouseDown (const juce::MouseEvent&)
{
    // Both steps are needed: with the flag still set, the next timer tick would bring the alert
    // straight back.
    processor.setFeedbackDetected (false);
    setVisible (false);
}

//==============================================================================
SpacefetchUI::ParamPanel::ParamPanel (SpacefetchProcessor& processor) : EffectEditor (processor)
{
    for (int i = 0; i < getNumSliders(); ++i)
        slider (i).setForceRotary (true);
}

void SpacefetchUI::ParamPanel::paint (juce::Graphics& g)
{
    refreshColors();
    paintBevelledPanel (g, getLocalBounds().toFloat(), findColour (Palette::background).withAlpha (0.9f));
}

void SpacefetchUI::ParamPanel::resized()
{
    const int numSliders = getNumSliders();

    // The layout below reads the slider at this index, so with too few sliders nothing is placed.
    if (numSliders <= P::preDelay)
        return;

    // The bars of the first three take the height of six rows between them.
    const float step = static_cast<float> (getHeight() - 2 * margin) / static_cast<float> (numSliders - 2);
    // Each row gives up one margin as the gap to the next. With a height of 424 and 10 sliders,
    // step is (424 - 8) / 8 = 52 and a bar is 48 high.
    const int rowHeight = static_cast<int> (step - margin);

    // The parameter's own index serves as its row number, so the order of the enum is the order on
    // screen.
    for (const int index : { P::dryWet, P::push, P::preDelay })
        place (slider (index), margin, std::trunc (static_cast<float> (index) * step), getWidth() - 2 * margin,
               rowHeight);

    const int top = slider (P::preDelay).getBottom() + margin;
    // A quarter of what is left, so four square knobs fill the column. In a height of 424 with top
    // at 156, that is (424 - 156 - 8) / 4 = 65.
    const double side = (getHeight() - top - 2 * margin) * 0.25;

    // The last one, the output, is the meter's.
    for (int index = P::hi; index < numSliders - 1; ++index)
        place (slider (index), getWidth() / 2 - side / 2, top + (index - P::hi) * side, side, side);
}

//==============================================================================
SpacefetchUI::SpacefetchUI (SpacefetchProcessor& processorToShow)
    : EffectEditor (processorToShow, 0),
      processor (processorToShow),
      meter (&processorToShow.outNode, "Volume"),
      browser (std::make_unique<SearchLayout> (processorToShow)),
      alert (processorToShow),
      panel (processorToShow)
{
    // Asked once, at construction: these views stay null for anyone else, which is why resized()
    // tests them. Whether an administrator sees them is decided anew at each layout.
    if (processor.shared->isUserAdmin())
    {
        compressorView.reset (processor.getCompressor().createGraph());
        eqView.reset (processor.getEq().createNativeUI());
        addChildren ({ compressorView.get(), eqView.get() });
    }

    addAndMakeVisible (meter);
    // The output's control lives in the meter, and ParamPanel::resized() leaves the last slider
    // out to match.
    meter.addSliderParam (&processor.param (P::out), false);

    if (auto* volume = meter.getSlider())
        volume->rename ("V");

    meter.setSliderVisible (true);
    // Only prepared here; paintFeedbackWarning() attaches it to the meter and takes it off again.
    glow.setGlowProperties (glowRadius, warningColour);

    addAndMakeVisible (panel);
    panel.setAlpha (0.85f);
    addAndMakeVisible (picture);
    picture.setSavedir (folders::downloads());
    picture.setShowVignette (true);
    addAndMakeVisible (*browser);
    browser->setAlpha (0.9f);

    setUpButton (loadButton, Icon::folderIcon, "Load IR\nLoad your own impulse responses!");
    loadButton.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    setUpButton (imageButton, Icon::cameraIcon, "Image\nAdd an image of the space");
    imageButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff008000));
    setUpButton (controlsToggle, Icon::gearIcon, "Show Controls");
    setUpButton (browserToggle, Icon::searchIcon, "Show Browser");

    for (auto* toggle : { &controlsToggle, &browserToggle })
        toggle->setClickingTogglesState (true);

    // Above even the alert, so that the browser can be reached while the feedback is shown.
    for (auto* button : { &browserToggle, &loadButton })
        button->setAlwaysOnTop (true);

    // Added hidden; the alert's own timer makes it visible once feedback is flagged.
    addChildComponent (alert);
    alert.toFront (false);

    refreshUI();
    setNaturalSize (920, 460);
    listenTo (processor);
}

SpacefetchUI::~SpacefetchUI()
{
    // A chooser still open goes first, while the rest of the editor is whole.
    chooser.reset();
}

void SpacefetchUI::setUpButton (juce::DrawableButton& button, Icon icon, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    setButtonIcon (button, icon);
    button.setTooltip (tooltip);
    button.addListener (this);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
}

//==============================================================================
void SpacefetchUI::refreshUI()
{
    // An id of -1 means no asset, and then the picture is cleared. The factory pictures are tried
    // only for an asset whose record has no thumbnail link.
    if (const int assetId = processor.getAssetId(); assetId != -1)
        showPictureForAsset (assetId);
    else
        clearPicture();
}

void SpacefetchUI::showPictureForAsset (int assetId)
{
    // The call's own result is not used; the record is read back from the client's latest response
    // of this type.
    client.getClipInfo (assetId, true, false);
    const auto record = client.getMostRecentResponseOfType (service::getUrl (Endpoint::clipInfo)).tree;

    if (! record.hasProperty (thumbLinkKey))
        return showFactoryPicture();

    // Only a web link, and only to a file that stays inside the downloads.
    const juce::URL link (record[thumbLinkKey].toString());
    const auto local = getLocalFileForDownload (link, false);

    // An empty File means the link has no permitted place on disk, so it is not fetched either.
    if (local == juce::File())
        return clearPicture();

    if (local.existsAsFile())
    {
        // A copy already on disk spares the download, and its name is noted in the preset's
        // metadata. A picture shown by its link leaves that entry as it was.
        picture.setImageFile (local);
        processor.setMetaProperty (thumbFileNameKey, local.getFileName());
    }
    else
    {
        picture.setImageURL (link.toString (true));
    }
}

void SpacefetchUI::showFactoryPicture()
{
    // A preset called "Big Hall" is looked up as "BigHall.png", then "BigHall.jpeg" and so on; the
    // first file that exists wins.
    const auto name = processor.getMetaProperty (stateKeys::presetName).toString().removeCharacters (" ");
    const auto folder =
        folders::storeMedia().getChildFile (pictureFolder).getChildFile (ConvolutionProcessor::storePack);

    for (const auto* ending : pictureEndings)
        if (const auto file = getFileInside (folder, name + ending); file.existsAsFile())
            return picture.setImageFile (file);

    clearPicture();
}

void SpacefetchUI::clearPicture()
{
    picture.clear();
}

void SpacefetchUI::loadImpulseFile (const juce::File& file)
{
    // A cancelled chooser gives an empty File, and a folder, which the chooser allows, normally
    // fails on its extension.
    if (file == juce::File() || ! hasExtensionAmong (file, impulseExtensions))
        return;

    // A folder, or a file that does not open as audio, leaves the preset and its picture as they are.
    if (! processor.startPresetWithImpulse (file))
        return;

    // From here the new preset is in place, so the former one's picture no longer belongs to it.
    clearPicture();

    // For an administrator, loading an impulse response also saves the preset and uploads it, with
    // no further question.
    if (processor.shared->isUserAdmin())
        publishPreset (file.getFileNameWithoutExtension());
}

void SpacefetchUI::publishPreset (const juce::String& name)
{
    // Saving comes first so that the search below can find the preset on disk. It is matched by
    // the impulse file's name without its extension; if nothing matches, an empty File is passed
    // on to the upload.
    processor.saveCurrentPreset();
    juce::File presetFile;

    if (const auto folder = getFileInside (folders::presets(), processor.getName()); folder.isDirectory())
        for (const auto& file : findFilesInside (folder, true, "*.fx"))
            if (file.getFileNameWithoutExtension() == name)
            {
                presetFile = file;
                break;
            }

    processor.api.uploadPreset (processor.getCurrentMetadata(), presetFile, false);
}

void SpacefetchUI::loadImage (const juce::File& file)
{
    if (file == juce::File() || ! hasExtensionAmong (file, pictureExtensions))
        return;

    // The picture changes at once, whether or not an upload follows.
    picture.setImageURL (file.getFullPathName());

    // The upload needs both an id in the preset's metadata and an asset to attach the picture to.
    // Without either, the image is only shown here.
    if (const int assetId = processor.getAssetId();
        processor.getCurrentMetadata().hasProperty (stateKeys::id) && assetId != -1)
        client.uploadAudioThumb (assetId, file, true);
}

//==============================================================================
void SpacefetchUI::buttonClicked (juce::Button* button)
{
    // The two switches fall through to the last branch: their state has already flipped when the
    // click arrives, and resized() reads it.
    if (button == &loadButton)
        launchChooser ("Load Impulse Response", "*.wav;*.aif;*.aiff;*.mp3",
                       juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::canSelectDirectories,
                       &SpacefetchUI::loadImpulseFile);
    else if (button == &imageButton)
        launchChooser ("Picture of the Space", "*.png;*.jpeg;*.jpg", juce::FileBrowserComponent::canSelectFiles,
                       &SpacefetchUI::loadImage);
    else
        resized();
}

void SpacefetchUI::launchChooser (const juce::String& title, const juce::String& patterns, int flags,
                                  void (SpacefetchUI::*handleResult) (const juce::File&))
{
    // Kept as a member because the chooser must live until its callback has run. Opening another
    // one destroys the one before.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns, true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | flags,
                          [editor = SafePointer (this), handleResult] (const juce::FileChooser& finished)
                          {
                              // The editor may be closed while the dialog is open; the SafePointer
                              // is then null and the result is dropped.
                              if (editor != nullptr)
                                  (editor->*handleResult) (finished.getResult());
                          });
}

//==============================================================================
bool SpacefetchUI::showsAdministration() const
{
    // The debug view can be switched while the editor is open, so this is asked at each layout
    // rather than stored.
    return processor.shared->isUserAdmin() && processor.shared->showDebug;
}

// Sets visibility and stacking as well as bounds, and doubles as the switches' click handler. The
// order of the toFront() calls matters: a later one lands above an earlier one.
void SpacefetchUI::resized()
{
    const int w = getWidth(), h = getHeight();

    picture.setBounds (getLocalBounds());
    picture.toBack();
    picture.setOpaque (true);

    controlsToggle.setBounds (margin, margin, toggleSize, toggleSize);
    const bool showsControls = controlsToggle.getToggleState();
    panel.setVisible (showsControls);
    meter.setVisible (showsControls);
    // At 920 by 460 the panel starts at y = 33, is 115 wide and 423 high, and ends one margin
    // above the bottom.
    place (panel, margin, controlsToggle.getBottom() + margin, w / 8, h - controlsToggle.getBottom() - 2 * margin);

    browserToggle.setBounds (w - smallButtonSize - margin, margin, smallButtonSize, smallButtonSize);
    browserToggle.toFront (false);
    const bool showsBrowser = browserToggle.getToggleState();
    // The 28 at the top leaves a row for the load button: 20 for the button and a margin of 4 on
    // either side. At a width of 920 the browser starts at 644.
    place (*browser, std::trunc ((1.0f - browserShare) * static_cast<float> (w)), 28,
           browserShare * static_cast<float> (w), h - 32);
    browser->setVisible (showsBrowser);
    loadButton.setVisible (showsBrowser);
    loadButton.setBounds (browser->getX(), browser->getY() - smallButtonSize - margin, smallButtonSize,
                          smallButtonSize);
    loadButton.toFront (false);

    const bool showsAdmin = showsAdministration();
    imageButton.setVisible (showsAdmin);

    if (showsAdmin)
    {
        imageButton.setBounds (w / 2 - 140, h - imageButtonSize - margin, imageButtonSize, imageButtonSize);
        imageButton.toFront (false);
    }

    // Only an administrator's editor has these.
    if (compressorView != nullptr)
    {
        compressorView->setBounds (100, h - 100, 100, 100);
        compressorView->setVisible (showsAdmin);
    }

    if (eqView != nullptr)
    {
        eqView->setBounds (300, 50, 300, 300);
        eqView->setVisible (showsAdmin);
    }

    alert.setBounds (getLocalBounds());
    // Covers everything raised so far except the buttons marked always on top.
    alert.toFront (false);

    // Over the alert, so that the lowered volume shows.
    place (meter, panel.getRight() + margin, 2 * h / 3, meterWidth, h / 3 - margin);
    meter.toFront (false);
}

void SpacefetchUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::background).withAlpha (0.5f));
    g.fillRect (0, 0, stripWidth, getHeight());
}

// Drawn after the children, since the picture fills the editor and would hide these messages.
void SpacefetchUI::paintOverChildren (juce::Graphics& g)
{
    paintNotLoaded (g);
    paintFeedbackWarning (g);
}

void SpacefetchUI::paintNotLoaded (juce::Graphics& g)
{
    const auto file = processor.getImpulseFile();

    // An empty File means no impulse response was chosen, which needs no message. Only a chosen
    // file that is absent from disk gets one.
    if (file == juce::File() || file.existsAsFile())
        return;

    clearPicture();
    const juce::Rectangle<int> box (getWidth() / 2 - 200, getHeight() / 2 - 20, 400, 40);
    g.setColour (findColour (Palette::background).withAlpha (0.7f));
    g.fillRect (box);
    drawAlertText (g, "-= Not Loaded =-", box);
}

void SpacefetchUI::paintFeedbackWarning (juce::Graphics& g)
{
    // Checked at every repaint, so the glow goes with the first one after the flag is cleared.
    if (! processor.isFeedbackDetected())
        return meter.setComponentEffect (nullptr);

    meter.setComponentEffect (&glow);
    // The meter appears even when the controls are switched off; resized() ties it to their switch
    // again.
    meter.setVisible (true);
    g.setColour (warningColour);
    g.drawText ("Volume lowered", meter.getRight() + margin, meter.getBottom() - 20, 100, 20,
                juce::Justification::centredLeft, false);
}

// The caller owns the returned editor, as the constructor above does with the EQ's.
juce::Component* SpacefetchProcessor::createNativeUI()
{
    return new SpacefetchUI (*this);
}
} // namespace spinroll
