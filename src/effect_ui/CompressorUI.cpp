/*
 * Builds the editor of a compressor, keeps its controls in step with the processor, and arranges
 * and paints them. Click handlers write to the processor or flip a view button, and where other
 * controls depend on the result they call refreshUI(). That method reads the state back, sets
 * lights and visibility, and ends in resized() and repaint(). Changes from elsewhere arrive in
 * changeListenerCallback() and take the same path. The lit view button decides which layout method
 * resized() calls, and painting takes its positions from the children placed there.
 */
#include "effect_ui/CompressorUI.h"
#include "ui/style/StyleSheet.h"

#include "effect_ui/SectionHeaders.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "modulation/views/ModViewHelpers.h"
#include "support/JuceCompat.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using Param = CompressorProcessor::Param;
using Mode = CompressorProcessor::CompressorMode;
using CompressBy = CompressorProcessor::CompressBy;

// Keys of the processor's settings. setUpViewButtons() reads them and the destructor writes them,
// so both ends must use the same names.
const juce::Identifier historyViewKey { "viewHistFull" }, responseViewKey { "viewRespOpts" },
    inputViewKey { "viewInOpts" };

// Below the smallest size resized() leaves the children where they are.
constexpr int naturalWidth = 715, naturalHeight = 520, smallestWidth = 150, smallestHeight = 100;
// With either side under decoratedSide, paint() draws no panel, caption or titles. The row and
// title heights are shared by the layout and the painting, so the gaps left for titles depend on
// them.
constexpr int decoratedSide = 300, rowHeight = 15, titleHeight = 12;

enum TriggerItem
{
    // Item ids start at 1 because a juce::ComboBox uses 0 for "nothing selected".
    mainInput = 1,
    sidechainInput
};

bool isCompressing (Mode mode)
{
    return mode == Mode::compressDown || mode == Mode::compressUp;
}

bool isUpward (Mode mode)
{
    return mode == Mode::compressUp || mode == Mode::expandUp;
}

// The inverse of isCompressing() and isUpward(): false and true give expandUp, and those two
// functions turn expandUp back into false and true.
Mode modeFor (bool compressing, bool upward)
{
    if (compressing)
        return upward ? Mode::compressUp : Mode::compressDown;

    return upward ? Mode::expandUp : Mode::expandDown;
}

// Stores the flag in the component's property set, so a plain JUCE button can carry it without a
// subclass.
void setSquare (juce::Component& component)
{
    component.getProperties().set (ViewProperty::square, true);
}

void setButtonColours (juce::Button& button, juce::Colour off, juce::Colour on)
{
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::buttonOnColourId, on);
}

// Gives a toggling button a faint icon when off and a full one when on.
void setViewIcons (juce::DrawableButton& button, Icon icon, juce::Colour line, juce::Colour offFill,
                   juce::Colour onFill)
{
    const auto path = getIconPath (icon);
    // The slots are normal, over, down, disabled and normal-on. setImages() copies the drawables,
    // so the temporaries may go at the end of the statement.
    button.setImages (modViews::makeOutlinedIcon (path, { line.withAlpha (0.6f) }, offFill).get(), nullptr, nullptr,
                      nullptr, modViews::makeOutlinedIcon (path, { line }, onFill).get());
    button.setClickingTogglesState (true);
    setSquare (button);
}

int bottomOf (const juce::Component& component)
{
    return component.getBottom();
}
} // namespace

// The processor must outlive the editor, which keeps a reference to it, as does the lambda that
// feeds the lamp. The setup methods only prepare the controls. What they show is decided by the
// refreshUI() call near the end.
CompressorUI::CompressorUI (CompressorProcessor& compressorToShow)
    : EffectEditor (compressorToShow),
      compressor (compressorToShow),
      shownThreshold (compressorToShow.param (Param::threshold).getParamValue()),
      history (compressorToShow),
      inMeter (&compressorToShow.inNode, "In"),
      outMeter (&compressorToShow.outNode, "Out"),
      autoReleaseButton (&compressorToShow.param (Param::autoRelease)),
      eqEnableButton (&compressorToShow.param (Param::enableEq)),
      autoMakeupButton (&compressorToShow.param (Param::autoMakeup)),
      led ([&shown = compressorToShow] { return shown.getLedLevel(); }),
      detectorGraph (compressorToShow.getDetectorEq()),
      detectorBand (compressorToShow.getDetectorEq()),
      transferCurve (compressorToShow.createGraph()),
      spareRatio (&compressorToShow.param (Param::ratio)),
      spareThreshold (&compressorToShow.param (Param::threshold))
{
    // The history button, the saturation buttons with their lamp and the spare knobs are kept out of sight: the
    // history view needs no button of its own, and the saturation stages are not connected.
    addChildren (
        { &history,           &inMeter,         &outMeter,        &historyButton,    &responseButton,    &inputButton,
          &autoReleaseButton, &peakButton,      &rmsButton,       &eqEnableButton,   &autoMakeupButton,  &softButton,
          &tradButton,        &tapeButton,      &compressButton,  &expandButton,     &upButton,          &downButton,
          &midByMidButton,    &midBySideButton, &sideByMidButton, &sideBySideButton, &stereoButton,      &led,
          &auditionButton,    &triggerBox,      &detectorGraph,   &detectorBand,     transferCurve.get() });
    // addChildComponent() leaves the visible flag off, unlike addAndMakeVisible().
    addChildComponent (spareRatio);
    addChildComponent (spareThreshold);

    for (const auto index : { Param::mixAlias, Param::attack, Param::release })
        slider (index).setForceRotary (true);

    // The meters carry the gain knobs. refreshUI() reaches the output one through
    // outMeter.getSlider().
    inMeter.addSliderParam (&compressor.param (Param::preGain), false);
    outMeter.addSliderParam (&compressor.param (Param::postGain), false);
    compressor.param (Param::ratio).setLabelPrefix (":1");

    // These come before refreshUI(), which reads the restored view buttons and walks the routing
    // table that setUpStereoButtons() fills.
    setUpViewButtons();
    setUpDynamicsButtons();
    setUpStereoButtons();
    setUpDetectorControls();

    listenTo (compressor);
    // If the editor has no size yet, the resized() call inside returns at once, and the layout
    // waits for the first real size.
    refreshUI();
    setNaturalSize (naturalWidth, naturalHeight, Layouts::fullAndCompact);
}

CompressorUI::~CompressorUI()
{
    // The view is written back only here, so a click on a view button reaches the settings when
    // the editor closes.
    compressor.setSetting (historyViewKey, historyButton.getToggleState());
    compressor.setSetting (responseViewKey, responseButton.getToggleState());
    compressor.setSetting (inputViewKey, inputButton.getToggleState());
}

void CompressorUI::setUpViewButtons()
{
    setViewIcons (inputButton, Icon::peakIcon, juce::Colours::lightgreen, juce::Colours::transparentBlack,
                  juce::Colours::transparentBlack);
    setButtonColours (inputButton, juce::Colours::green.withMultipliedBrightness (0.1f), juce::Colours::green);
    setViewIcons (responseButton, Icon::rampIcon, juce::Colours::lightblue, juce::Colours::black,
                  juce::Colours::darkblue);
    setButtonColours (responseButton, juce::Colours::blue.withMultipliedBrightness (0.1f), juce::Colours::blue);

    // Without a saved value all three are off, which gives the history view. Nothing needs
    // notifying, as the constructor refreshes the whole editor later.
    historyButton.setToggleState (compressor.getSetting (historyViewKey, false), juce::dontSendNotification);
    responseButton.setToggleState (compressor.getSetting (responseViewKey, false), juce::dontSendNotification);
    inputButton.setToggleState (compressor.getSetting (inputViewKey, false), juce::dontSendNotification);

    // The two exclude each other; with neither lit, the history has the whole height.
    for (auto [clicked, other] : { std::pair { &inputButton, &responseButton }, { &responseButton, &inputButton } })
    {
        // The pointers are captured by value, since the loop's pair is gone when the click comes.
        // The button has already toggled itself by then. With Response lit, a click on Input
        // lights Input, clears Response and shows the input view. A second click on Input leaves
        // both off and brings back the history.
        clicked->onClick = [this, clicked, other]
        {
            if (clicked->getToggleState())
                other->setToggleState (false, juce::dontSendNotification);

            refreshUI();
        };
    }
}

void CompressorUI::setUpDynamicsButtons()
{
    // Only the lit colour differs between the four, so it tells which mode is active.
    const std::pair<juce::TextButton*, juce::Colour> modeButtons[] { { &compressButton, juce::Colours::green },
                                                                     { &expandButton, juce::Colours::teal },
                                                                     { &upButton, juce::Colours::orange },
                                                                     { &downButton, juce::Colours::brown } };

    for (const auto& [button, onColour] : modeButtons)
    {
        button->setColour (juce::TextButton::buttonOnColourId, onColour);
        setSquare (*button);
    }

    // A mode is chosen in two halves: compress or expand, and up or down.
    const auto choose = [this] (std::optional<bool> compressing, std::optional<bool> upward)
    {
        // The half that was not clicked is taken from the lit buttons. With Compress and Up lit, a
        // click on Down gives modeFor (true, false), which is compressDown. This works because
        // these four buttons do not toggle themselves: at the click they still show the old mode,
        // and refreshUI() moves the light afterwards.
        compressor.setMode (modeFor (compressing.value_or (compressButton.getToggleState()),
                                     upward.value_or (upButton.getToggleState())));
        refreshUI();
    };

    // Each handler holds its own copy of choose, which captures nothing but this, so it may
    // outlive the local variable. An empty pair of braces means "keep that half".
    compressButton.onClick = [choose] { choose (true, {}); };
    expandButton.onClick = [choose] { choose (false, {}); };
    upButton.onClick = [choose] { choose ({}, true); };
    downButton.onClick = [choose] { choose ({}, false); };

    // Edges marked as connected are drawn without rounded corners.
    autoReleaseButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    autoReleaseButton.setTooltip ("Auto Release Mode\nAutomatically scale release time (avoids pumping)");
    autoMakeupButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    autoMakeupButton.setTooltip ("Auto Makeup \nAutomatically adjust output gain");

    // Host-side, as the detector has always been set here.
    for (const auto& [button, tooltip, onColour, peak] :
         { std::tuple { &peakButton, "Peak Mode\nUse Peak as the trigger", juce::Colours::darkred, 1.0f },
           std::tuple { &rmsButton, "RMS Mode\nUse RMS as the trigger", juce::Colours::lightgreen, 0.0f } })
    {
        button->setTooltip (tooltip);
        setButtonColours (*button, juce::Colours::darkgrey, onColour);
        setSquare (*button);
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button->onClick = [this, peak]
        {
            // Peak is stored as 1 and RMS as 0. refreshUI() treats any other value than 0 as Peak
            // and lights exactly one of the two.
            compressor.param (Param::usePeak).setValue (peak);
            refreshUI();
        };
    }
}

// Fills a table that ties each routing button to the way its state is written and read. Clicks use
// the write side and refreshUI() the read side, so a further button needs an entry here and a
// place in layOutInputView().
void CompressorUI::setUpStereoButtons()
{
    // Switching a lit button off selects nothing, so a channel can be left with no source at all.
    const auto byMid = [] (bool on) { return on ? CompressBy::mid : CompressBy::nothing; };
    const auto bySide = [] (bool on) { return on ? CompressBy::side : CompressBy::nothing; };

    // The order counts: the first two entries form the upper row and the last two the lower one,
    // as the connected edges below assume. Both buttons of a row compare the same value, so at
    // most one of them is lit after a refresh.
    routing.assign ({
        { &midByMidButton, [=] (CompressorProcessor& c, bool on) { c.setMidCompBy (byMid (on)); },
          [] (const CompressorProcessor& c) { return c.getMidCompBy() == CompressBy::mid; } },
        { &midBySideButton, [=] (CompressorProcessor& c, bool on) { c.setMidCompBy (bySide (on)); },
          [] (const CompressorProcessor& c) { return c.getMidCompBy() == CompressBy::side; } },
        { &sideByMidButton, [=] (CompressorProcessor& c, bool on) { c.setSideCompBy (byMid (on)); },
          [] (const CompressorProcessor& c) { return c.getSideCompBy() == CompressBy::mid; } },
        { &sideBySideButton, [=] (CompressorProcessor& c, bool on) { c.setSideCompBy (bySide (on)); },
          [] (const CompressorProcessor& c) { return c.getSideCompBy() == CompressBy::side; } },
    });

    const char* tooltips[] { "Use Mid to compress Mid", "Use Mid to compress Side", "Use Side to compress Mid",
                             "Use Side to compress Side" };

    for (size_t index = 0; index < routing.size(); ++index)
    {
        auto& [button, apply, isOn] = routing[index];
        button->setClickingTogglesState (true);
        button->setConnectedEdges (index < 2 ? juce::Button::ConnectedOnBottom : juce::Button::ConnectedOnTop);
        button->setTooltip (tooltips[index]);
        // The button pointer and the function are copied into the handler, so it does not depend
        // on the table's storage.
        button->onClick = [this, button, apply]
        {
            // The toggle state is already the new one here. The refresh then relights all four
            // from the processor, which puts out the neighbour that this choice replaced.
            apply (compressor, button->getToggleState());
            refreshUI();
        };
    }

    stereoButton.setClickingTogglesState (true);
    setSquare (stereoButton);
    stereoButton.getProperties().set (ViewProperty::alwaysOn, true);
    stereoButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkblue);
    // Besides the setting, this swaps the stereo link for the routing buttons and changes the
    // button's own text, all in refreshUI().
    stereoButton.onClick = [this]
    {
        compressor.setMidSideMode (stereoButton.getToggleState());
        refreshUI();
    };
}

void CompressorUI::setUpDetectorControls()
{
    triggerBox.addItem ("Main (1 & 2)", mainInput);
    triggerBox.addItem ("Sidechain (3 & 4)", sidechainInput);
    // No refresh is needed, as no other control's state or place depends on the trigger.
    triggerBox.onChange = [this]
    { compressor.param (Param::sidechain).setValue (triggerBox.getSelectedId() == sidechainInput ? 1.0f : 0.0f); };

    auditionButton.setClickingTogglesState (true);
    auditionButton.onClick = [this] { compressor.setAuditioning (auditionButton.getToggleState()); };

    // The colours are set on this button alone because it sits on top of the detector graph, where
    // a filled background would hide part of the curve.
    eqEnableButton.setTooltip ("Enable EQ in the detector");
    eqEnableButton.setColour (Palette::panelLight, juce::Colours::yellowgreen);
    eqEnableButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);

    // The strip below the graph edits the band that the graph has focused.
    detectorGraph.onFocusChange = [this] { detectorBand.refreshUI(); };
}

//==============================================================================
CompressorUI::View CompressorUI::getView() const
{
    // Input is asked first, so it would win if both buttons were ever lit, for instance from saved
    // settings.
    if (inputButton.getToggleState())
        return View::input;

    return responseButton.getToggleState() ? View::response : View::history;
}

// std::exchange() stores the new threshold and hands back the old one for the comparison. Going
// from -20 to -24 stores -24, finds -20 different and refreshes the history. The next change of
// some other parameter finds -24 equal and leaves the history alone.
void CompressorUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The gain scale of the history follows the threshold.
    if (const auto threshold = compressor.param (Param::threshold).getParamValue();
        std::exchange (shownThreshold, threshold) != threshold)
        history.triggerRefresh();

    refreshUI();
}

// Copies the processor's state into the controls and may be called at any time. Every state is set
// with dontSendNotification, so that showing a value does not run a handler that would write it
// back or call this method again.
void CompressorUI::refreshUI()
{
    const auto response = responseButton.getToggleState(), input = inputButton.getToggleState();
    const auto midSide = compressor.usesMidSideMode();
    const auto mode = compressor.getMode();
    const auto peak = compressor.param (Param::usePeak).getValue() != 0.0f;

    // The knob is disabled rather than hidden while the release is automatic, so the layout stays
    // the same.
    slider (Param::release).setEnabled (compressor.param (Param::autoRelease).getParamValue() == 0.0f);

    // The meter may have no slider, hence the test. The output gain is locked while the makeup is
    // automatic.
    if (auto* makeUp = outMeter.getSlider())
        makeUp->setEnabled (compressor.param (Param::autoMakeup).getParamValue() == 0.0f);

    for (auto* button : { &compressButton, &expandButton, &upButton, &downButton })
        button->setVisible (response);

    for (auto* child : std::initializer_list<juce::Component*> { &triggerBox, &stereoButton, &auditionButton,
                                                                 &detectorGraph, &detectorBand, &eqEnableButton })
        child->setVisible (input);

    // Both pairs come from the one mode, so each pair has exactly one button lit: expandUp lights
    // Expand and Up.
    compressButton.setToggleState (isCompressing (mode), juce::dontSendNotification);
    expandButton.setToggleState (! isCompressing (mode), juce::dontSendNotification);
    upButton.setToggleState (isUpward (mode), juce::dontSendNotification);
    downButton.setToggleState (! isUpward (mode), juce::dontSendNotification);

    stereoButton.setToggleState (midSide, juce::dontSendNotification);
    // The separator is not ASCII, so the text must go through fromUTF8(), as the plain
    // juce::String constructor expects ASCII.
    stereoButton.setButtonText (midSide ? juce::String::fromUTF8 ("Mid \xe2\x80\xa2 Side")
                                        : juce::String::fromUTF8 ("Left \xe2\x80\xa2 Right"));

    // The lights are set even while the buttons are hidden, so they are right as soon as the view
    // or the stereo mode shows them.
    for (auto& [button, apply, isOn] : routing)
    {
        button->setVisible (input && midSide);
        button->setToggleState (isOn (compressor), juce::dontSendNotification);
    }

    // The link takes the routing buttons' place when the processor works on left and right.
    slider (Param::stereoLink).setVisible (input && ! midSide);

    for (auto* child : std::initializer_list<juce::Component*> { transferCurve.get(), &slider (Param::knee),
                                                                 &slider (Param::lookahead), &peakButton, &rmsButton })
        child->setVisible (response);

    peakButton.setToggleState (peak, juce::dontSendNotification);
    rmsButton.setToggleState (! peak, juce::dontSendNotification);

    // Hiding the lamp also stops its timer, through visibilityChanged().
    for (auto* child : std::initializer_list<juce::Component*> { &softButton, &tradButton, &tapeButton, &led })
        child->setVisible (false);

    // What the compressor does now, though nobody here set it: a preset, a host or an earlier editor.
    auditionButton.setToggleState (compressor.isAuditioning(), juce::dontSendNotification);
    // A notification would run onChange and set the parameter from the box, in answer to a change
    // that came from the parameter.
    triggerBox.setSelectedId (compressor.param (Param::sidechain).getValue() != 0.0f ? sidechainInput : mainInput,
                              juce::dontSendNotification);

    // Called directly because the view can change without a change of size, and because the rest
    // of the visibility is decided there.
    resized();
    repaint();
}

//==============================================================================
void CompressorUI::resized()
{
    if (getWidth() < smallestWidth || getHeight() < smallestHeight)
        return;

    const auto w = getWidth(), h = getHeight();

    // The compact form takes no notice of the view buttons and skips the whole layout below.
    if (isCompact())
    {
        fillWith (history);
        layOutHistoryWithCurve (history, *transferCurve, getLocalBounds());
        return;
    }

    // The side columns are a twelfth of the width each. A control takes two thirds of its column,
    // with equal gaps beside it. At a width of 720, u is 60, k is 40 and g is 10, so the input
    // meter spans 10 to 50 and the output meter 670 to 710.
    const auto u = (float) w / 12.0f, k = 2.0f * u / 3.0f, g = (u - k) / 2.0f;
    const auto view = getView();

    // Set here as well as in refreshUI(), since a resize by the parent does not pass through that
    // method.
    transferCurve->setVisible (view == View::response);

    for (auto* child : std::initializer_list<juce::Component*> { &slider (Param::threshold), &slider (Param::ratio),
                                                                 &slider (Param::attack), &slider (Param::release),
                                                                 &autoReleaseButton })
        child->setVisible (view != View::input);

    // The order matters in this column: the makeup button hangs below the output meter and the mix
    // knob below the makeup button, each read from bounds set just before.
    place (inMeter, g, 4, k, h / 2);
    place (outMeter, (float) w - k - g, 4, k, h / 2);
    place (autoMakeupButton, (float) w - k - g, bottomOf (outMeter) + 4, k, rowHeight);
    place (slider (Param::mixAlias), (float) w - k - g, bottomOf (autoMakeupButton) + 4, k, 50);
    // paint() takes the place of the views panel from this button's top edge.
    place (responseButton, u / 3.0f + 10.0f, h - 44, k - 15.0f, 20);
    place (inputButton, u / 3.0f + 10.0f, h - 24, k - 15.0f, 20);
    led.setBounds (w - 12, softButton.getY() - 13, 9, 9);

    switch (view)
    {
        case View::history: layOutHistoryView(); break;
        case View::response: layOutResponseView(); break;
        case View::input: layOutInputView(); break;
    }
}

void CompressorUI::layOutHistoryView()
{
    const auto w = getWidth(), h = getHeight();
    const auto u = (float) w / 12.0f;
    place (history, u, 0, (float) w - 2.0f * u, h);
    // The knobs lie over the graph, so the graph must be behind them.
    history.toBack();

    // The knobs grow with both sides. At 720 by 520 the history is 600 by 520, so v is 1120 / 12,
    // cut to 93, and the row starts at 520 - 93 - 4 = 423.
    const auto v = (history.getWidth() + history.getHeight()) / 12;
    const auto centre = w / 2, y = history.getBottom() - v - 4;
    place (slider (Param::threshold), centre - 2 * v, y, v, v);
    place (slider (Param::ratio), centre - v, y, v, v);
    place (slider (Param::attack), centre, y, v, v - 10);
    // A step of 0.8 lets the boxes of attack and release overlap by a fifth.
    place (slider (Param::release), centre + 0.8 * v, y, v, v - 10);
    placeAutoRelease();
}

void CompressorUI::layOutResponseView()
{
    const auto w = getWidth(), h = getHeight();
    const auto u = (float) w / 12.0f;
    // The 84 pixels left below hold the knobs and the mode buttons.
    place (history, u, 0, (float) w - 2.0f * u, h - 84);
    history.toBack();

    const auto graph = history.getBounds().toFloat();
    // The separator is measured inside the history, so the graph's own top is added below to reach
    // the editor's coordinates. The curve then starts 10 pixels under the separator and ends 4
    // above the graph's bottom.
    const auto levelTop = history.getSeparatorY() + 10.0f;
    place (*transferCurve, graph.getX() + 20.0f, graph.getY() + levelTop, 0.66f * graph.getWidth(),
           (graph.getHeight() - 4.0f) - levelTop);

    const auto v = (history.getWidth() + history.getHeight()) / 15;
    const auto below = transferCurve->getBottom();
    // Placed from left to right: threshold starts from the right edge of knee, and attack from
    // that of ratio. Moving one of these lines up would read a stale edge from the previous
    // layout.
    place (slider (Param::lookahead), u + 16.0f, below + 16, v, v - 10);
    place (slider (Param::knee), u + 16.0f + 0.8f * (float) v, below + 16, v, v - 10);
    const auto kneeRight = slider (Param::knee).getRight();
    place (slider (Param::threshold), kneeRight + 8, below + 8, v, v);
    place (slider (Param::ratio), kneeRight + 8 + 0.9 * v, below + 8, v, v);
    const auto ratioRight = slider (Param::ratio).getRight();
    place (slider (Param::attack), ratioRight + 8, below + 16, v, v - 10);
    place (slider (Param::release), ratioRight + 8 + 0.75 * v, below + 16, v, v - 10);
    placeAutoRelease();

    // Half the width of a button pair. At a width of 720 it is (120 - 8) / 2 = 56, so the pairs
    // run from 540 to 652.
    const auto half = (2.0f * u - 8.0f) / 2.0f;
    const auto x = (float) ((3 * w) / 4);
    place (compressButton, x, below + 20, half, rowHeight);
    place (expandButton, x + half, below + 20, half, rowHeight);
    // 35 is the 20 of the first row plus rowHeight, so the rows touch.
    place (downButton, x, below + 35, half, rowHeight);
    place (upButton, x + half, below + 35, half, rowHeight);
    // The gap of 16 leaves room for the "Detector" title, which is titleHeight high.
    place (peakButton, x, downButton.getBottom() + 16, half, rowHeight);
    place (rmsButton, x + half, downButton.getBottom() + 16, half, rowHeight);
}

void CompressorUI::layOutInputView()
{
    const auto w = getWidth(), h = getHeight();
    const auto u = (float) w / 12.0f;
    // The 18 pixels under the history hold the titles. At a height of 520 the history ends at 346
    // and the controls start at 364.
    const auto top = (2 * h) / 3 + 18;
    const auto across = 2.0f * u - 8.0f, left = u + 4.0f;

    place (history, u, 0, (float) w - 2.0f * u, (2 * h) / 3);
    history.toBack();
    place (detectorGraph, 3.0f * u + 4.0f, top, 8.0f * u - 8.0f, h - top - 15);
    place (detectorBand, 3.0f * u + 4.0f, h - 19, 8.0f * u - 4.0f, rowHeight);
    place (eqEnableButton, detectorGraph.getX() + 5, detectorGraph.getY() + 5, rowHeight, rowHeight);
    // The button lies inside the graph, which was added later and would otherwise cover it. The
    // false keeps the keyboard focus where it is.
    eqEnableButton.toFront (false);

    // The left column is chained downwards from the graph's top. The gap of 23 before the stereo
    // button holds its title.
    place (triggerBox, left, detectorGraph.getY(), across, rowHeight);
    place (auditionButton, left, triggerBox.getBottom(), across, rowHeight);
    place (stereoButton, left, auditionButton.getBottom() + 23, across, rowHeight);

    // The link and the routing share a row, and only one of them shows.
    const auto row = stereoButton.getBottom();
    place (slider (Param::stereoLink), left, row, across, rowHeight);
    // The first third of each row stays empty for the labels that paintTitles() draws there.
    place (midByMidButton, left + across / 3.0f, row, across / 3.0f, rowHeight);
    place (midBySideButton, left + 2.0f * across / 3.0f, row, across / 3.0f, rowHeight);
    place (sideByMidButton, left + across / 3.0f, row + rowHeight, across / 3.0f, rowHeight);
    place (sideBySideButton, left + 2.0f * across / 3.0f, row + rowHeight, across / 3.0f, rowHeight);
}

// Centres a button of half the knob's width under the release knob, overlapping it by 3 pixels. It
// reads the knob's bounds, so the knob must be placed first.
void CompressorUI::placeAutoRelease()
{
    const auto& release = slider (Param::release);
    const auto width = release.getWidth() / 2;
    place (autoReleaseButton, release.getX() + width / 2, release.getBottom() - 3, width, rowHeight);
}

//==============================================================================
void CompressorUI::paint (juce::Graphics& g)
{
    refreshColors();

    if (getWidth() < decoratedSide || getHeight() < decoratedSide)
        return;

    const auto [w, h] = getSizeOf (*this);
    const auto u = w / 12.0f;
    // Valid only after resized() has placed the button for the present size.
    const auto viewsTop = (float) responseButton.getY();

    g.setColour (findColour (Palette::panel));
    // The button's top is at h - 44, so the panel, from 24 above it and 68 high, ends at the
    // bottom edge. At a width of 720 it runs from 20 to 80, past the column's edge at 60. The
    // middle rectangle has the same colour and swallows its right corners.
    g.fillRoundedRectangle ({ u / 3.0f, viewsTop - 24.0f, 2.0f * u / 3.0f + 20.0f, 68.0f }, 4.0f);
    g.fillRect (juce::Rectangle (u, 0.0f, w - 2.0f * u, h));
    paintHeader2 (g, this, "Views", { u / 3.0f, viewsTop - 20.0f, 2.0f * u / 3.0f, 15.0f });

    const auto view = getView();
    const juce::String caption = view == View::input ? "Input" : view == View::response ? "Response" : "";
    {
        // Restores the unrotated context at the closing brace, so the titles are drawn upright.
        const juce::Graphics::ScopedSaveState state (g);
        // A quarter turn anticlockwise makes the caption run upwards. The text box lands at x from
        // 4 to 19 and reaches from h - 14 up to h - 82.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 11.5f, h - 11.5f));
        g.setColour (findColour (Palette::text).withAlpha (0.5f));
        g.setFont (compat::makeFont (15.0f, juce::Font::italic));
        g.drawText (caption, juce::Rectangle (14.0f, h - 19.0f, 68.0f, 15.0f), juce::Justification::centredLeft, true);
    }

    paintTitles (g);
}

void CompressorUI::paintTitles (juce::Graphics& g)
{
    // The titles follow the children's visibility, not the view, so they need no rules of their
    // own. One title spans two buttons, hence the doubled width.
    if (compressButton.isVisible())
        paintHeader2 (
            g, this, "Mode",
            getStripAbove (compressButton, (float) titleHeight).withWidth (2.0f * (float) compressButton.getWidth()));

    for (const auto& [child, title] : { std::pair<juce::Component*, const char*> { &triggerBox, "Trigger" },
                                        { &detectorGraph, "Input Filter" },
                                        { &stereoButton, "Stereo" } })
        if (child->isVisible())
            paintHeader2 (g, this, title, getStripAbove (*child, (float) titleHeight));

    if (peakButton.isVisible())
        paintHeader2 (g, this, "Detector",
                      getStripAbove (peakButton, (float) titleHeight).withWidth (2.0f * (float) peakButton.getWidth()));

    // refreshUI() shows and hides the four routing buttons together, so one stands for all.
    if (midByMidButton.isVisible())
    {
        g.setColour (findColour (Palette::text));

        // Each label is drawn one button width to the left of its row's first button, in the third
        // that the layout left free.
        for (const auto& [button, label] : { std::pair { &midByMidButton, "M -> " }, { &sideByMidButton, "S  -> " } })
            g.drawText (label,
                        button->getBounds().toFloat().withHeight (15.0f).translated (-(float) button->getWidth(), 0.0f),
                        juce::Justification::centred, true);
    }
}

//==============================================================================
void CompressorUI::ShaperLED::paint (juce::Graphics& g)
{
    // The level is read at each paint and used as the brightness, so 0 gives black and 1 the full
    // colour.
    const auto colour = findColour (Palette::accent).interpolatedWith (juce::Colours::lightgreen, 0.33f);
    g.setColour (colour.withBrightness (level()));
    g.fillEllipse (getLocalBounds().toFloat());
    g.setColour (findColour (Palette::text).withAlpha (0.5f));
    // The inset keeps the outline's stroke within the lamp's bounds.
    g.drawEllipse (getLocalBounds().toFloat().reduced (1.0f), 1.2f);
}

// The timer runs only while the lamp's own visible flag is set, so a hidden lamp costs no
// repaints.
void CompressorUI::ShaperLED::visibilityChanged()
{
    if (isVisible())
        startTimer (50);
    else
        stopTimer();
}

juce::Component* CompressorProcessor::createNativeUI()
{
    // Nothing here keeps the pointer, so the caller has to take ownership.
    return new CompressorUI (*this);
}

juce::AudioProcessorEditor* CompressorProcessor::createEditor()
{
    // Set before the base class builds the editor, so that the seed is already in place during
    // construction.
    StyleSheet::setDefaultSeed (juce::Colours::steelblue.withBrightness (0.1f));
    return InternalPlugin::createEditor();
}
} // namespace spinroll
