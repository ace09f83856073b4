/*
 * Builds and runs the editor of the band shaper: it lays out the children, paints around them and
 * turns mouse moves into parameter changes. State lives in the processor. The controls write to
 * it, and refreshUI reads it back into the buttons and knobs, then lays out and repaints. Picking
 * a bank goes from the morph panel to the processor, then by change message to the editor, which
 * switches the curve. The spectrum strip treats the normalised crossover values as fractions of
 * its width, for painting and dragging alike. Size alone chooses between the full and the compact
 * layout.
 */
#include "effect_ui/SpectrafoldUI.h"

#include "effect_ui/SectionHeaders.h"
#include "effects/dynamics/SpectrafoldAP.h"
#include "modulation/views/ModViewHelpers.h"
#include "support/JuceCompat.h"
#include "support/MelRange.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using Param = SpectrafoldAP::Param;

// The full layout needs at least 700 by 400 pixels, although the editor opens at 450 high.
constexpr int naturalWidth = 700, naturalHeight = 450, compactHeight = 400;
// Below 150 by 100 nothing is laid out again, and with either side under 300 only the plain
// background is painted.
constexpr int smallestWidth = 150, smallestHeight = 100, decoratedSide = 300;
constexpr int sideColumn = 60, stripHeight = 30, headerHeight = 17, titleHeight = 12;
constexpr int pixelsPerBand = 6;
// The reach is in pixels to either side of a crossover line. A vertical drag of 400 pixels stands
// for the whole normalised range, so 40 pixels shift an edge by 0.1.
constexpr float analysisMs = 6.0f, crossoverReach = 10.0f, pixelsPerBandWidth = 400.0f;
// Levels at or below this are painted fully transparent, and 0 dB is fully opaque.
constexpr float quietestDb = -48.0f;

struct GridLine
{
    float hertz;
    bool labelled;
};

// The labels are kept to 100, 1000 and 10000 Hz; the other lines are drawn fainter and over the
// full height.
constexpr GridLine gridLines[] { { 20, false },   { 40, false },   { 100, true },   { 200, false },  { 300, false },
                                 { 400, false },  { 500, false },  { 600, false },  { 700, false },  { 800, false },
                                 { 1000, true },  { 2000, false }, { 3000, false }, { 4000, false }, { 5000, false },
                                 { 6000, false }, { 7000, false }, { 8000, false }, { 10000, true }, { 15000, false },
                                 { 20000, false } };

// Rounds to whole numbers, so 10000 gives "10k" and 100 gives "100", while 2400 would read "2k".
juce::String labelFor (float hertz)
{
    return hertz >= 1000.0f ? juce::String (juce::roundToInt (hertz / 1000.0f)) + "k"
                            : juce::String (juce::roundToInt (hertz));
}
} // namespace

//==============================================================================
SpectrafoldUI::FloatingPanel::FloatingPanel (const juce::String& title)
{
    // The title is kept as the component's name, which paint() reads back for the header.
    setName (title);
    // Keeps the panel above its ordinary siblings, even after one of them is brought to the front
    // as the spectrum strip is in resized().
    setAlwaysOnTop (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void SpectrafoldUI::FloatingPanel::paint (juce::Graphics& g)
{
    refreshColors();
    paintHeader (g, this, getName(),
                 getLocalBounds().toFloat().withHeight ((float) std::min (headerHeight, getHeight())));
    g.fillAll (findColour (Palette::background).withAlpha (0.75f));
    paintShine (g, this);
}

// Raises this panel over the other one without taking the keyboard focus. The dragger notes here
// where the panel was grabbed, which mouseDrag needs in order to move it by the right amount.
void SpectrafoldUI::FloatingPanel::mouseDown (const juce::MouseEvent& event)
{
    toFront (false);
    dragger.startDraggingComponent (this, event);
}

// The order of the knobs here is their order from left to right in resized(). They are built in
// place in the array, so no slider is copied or moved.
SpectrafoldUI::ControlContainer::ControlContainer (SpectrafoldAP& shaper)
    : FloatingPanel ("Controls"),
      knobs { QM_Slider (&shaper.param (Param::drive)), QM_Slider (&shaper.param (Param::attack)),
              QM_Slider (&shaper.param (Param::release)), QM_Slider (&shaper.param (Param::smooth)) }
{
    for (auto& knob : knobs)
        addAndMakeVisible (knob);

    // Comes after the knobs are added, so that the resized() it sets off finds them. The editor
    // later moves the panel but keeps this size.
    setBounds (10, 10, 200, 75);
}

void SpectrafoldUI::ControlContainer::resized()
{
    // At 200 pixels wide a quarter is 50, so the knobs are 42 wide and start at 4, 54, 104 and
    // 154. The top 20 pixels stay free for the title.
    const auto quarter = getWidth() / (int) knobs.size();

    for (int index = 0; auto& knob : knobs)
        knob.setBounds (index++ * quarter + 4, 20, quarter - 8, getHeight() - 24);
}

SpectrafoldUI::MorphContainer::MorphContainer (SpectrafoldAP& shaper)
    : FloatingPanel ("Morph"), processor (shaper), morphKnob (&shaper.param (Param::morph))
{
    setButtonIcons (enableButton, Icon::powerIcon, Icon::powerOnIcon);
    enableButton.setClickingTogglesState (true);
    enableButton.onClick = [this]
    {
        // The processor is told first, because refreshUI() sets the buttons from the processor's
        // state and not from the click.
        processor.setMorphEnabled (enableButton.getToggleState());

        // Without the morph the editor shows, and one hears, bank A.
        if (! enableButton.getToggleState())
            select (SpectrafoldAP::bankA);

        refreshUI();
    };

    aButton.onClick = [this] { select (SpectrafoldAP::bankA); };
    bButton.onClick = [this] { select (SpectrafoldAP::bankB); };

    for (auto* child : std::initializer_list<juce::Component*> { &morphKnob, &aButton, &bButton, &enableButton })
        addAndMakeVisible (child);

    refreshUI();
    setBounds (10, 10, 120, 75);
}

// Takes any value other than bankB as bank A. The buttons are refreshed before the message goes
// out, since getSelectedBank() reads the B button. The message arrives later and several may merge
// into one, so a listener has to ask for the bank rather than count messages.
void SpectrafoldUI::MorphContainer::select (int bank)
{
    processor.selectBank (bank == SpectrafoldAP::bankB ? SpectrafoldAP::bankB : SpectrafoldAP::bankA);
    refreshUI();
    sendChangeMessage();
}

// Copies the processor's state to the buttons without notification, so that no onClick runs. With
// the morph off and bank B selected it also writes: select() puts the bank back to A and calls
// this method again, and that second pass stops once it reads bank A.
void SpectrafoldUI::MorphContainer::refreshUI()
{
    const auto morphing = processor.isMorphEnabled();
    const auto showsB = processor.getSelectedBank() == SpectrafoldAP::bankB;

    compat::setToggleState (enableButton, morphing, juce::dontSendNotification);
    compat::setToggleState (aButton, ! showsB, juce::dontSendNotification);
    compat::setToggleState (bButton, showsB, juce::dontSendNotification);

    for (auto* child : std::initializer_list<juce::Component*> { &aButton, &bButton, &morphKnob })
        child->setEnabled (morphing);

    // Without the morph, bank A is the one heard and shown: as a click on "A", when B was lit. The click is made here,
    // since JUCE 8 sends none for the toggle of a button that is disabled.
    if (! morphing && showsB)
        select (SpectrafoldAP::bankA);
}

void SpectrafoldUI::MorphContainer::resized()
{
    enableButton.setBounds (2, 2, 18, 18);
    // In a panel of 120 by 75 the knob spans 35 to 85, with A at 6 and B at 89, both 20 wide.
    morphKnob.setBounds (getWidth() / 2 - 25, 20, 50, getHeight() - 28);
    aButton.setBounds (morphKnob.getX() - 29, getHeight() / 2, 20, 20);
    bButton.setBounds (morphKnob.getRight() + 4, getHeight() / 2, 20, 20);
}

//==============================================================================
SpectrafoldUI::FFTBand::FFTBand (SpectrafoldAP& shaper) : processor (shaper) {}

// Keeps one level for each 6 pixels of width: 636 pixels give 106 bands, and under 6 pixels the
// list is empty, which paintSpectrum() checks for. Old levels are dropped and read anew at the
// next paint.
void SpectrafoldUI::FFTBand::resized()
{
    processor.getAnalyser().setResMs (analysisMs);
    bands.assign ((size_t) std::max (getWidth() / pixelsPerBand, 0), 0.0f);
}

// The layers depend on their order. The spectrum comes first, a dark fade then hides its lower
// part so that the labels stay readable, and the grid follows. The crossover shading goes over all
// of these, so it also dims the grid outside the band.
void SpectrafoldUI::FFTBand::paint (juce::Graphics& g)
{
    refreshColors();
    const auto dark = findColour (Palette::backgroundDark);
    g.fillAll (dark.withAlpha (0.25f));

    if (getLocalBounds().isEmpty())
        return;

    paintSpectrum (g);

    const auto h = (float) getHeight();
    // In a strip 30 high the fade starts at 7.5 and is fully dark from 22.5 down.
    g.setGradientFill ({ dark.withAlpha (0.0f), 0.0f, 0.25f * h, dark, 0.0f, 0.75f * h, false });
    g.fillAll();

    for (const auto& [hertz, labelled] : gridLines)
        paint_line_at (g, hertz, labelled);

    paintCrossovers (g);
    paintShine (g, this);
}

// Paints the spectrum as a single horizontal gradient with a colour stop for each band, so
// neighbouring bands blend into each other. Opacity shows the level and hue shows the position.
void SpectrafoldUI::FFTBand::paintSpectrum (juce::Graphics& g)
{
    if (bands.empty())
        return;

    // Asks for as many mel bands as there are entries and copies them at once, so the loop below
    // works on the editor's own list.
    const auto* spectrum = processor.getAnalyser().getMelSpectrum ((int) bands.size(), true);
    std::copy_n (spectrum, bands.size(), bands.begin());

    const auto w = (float) getWidth();
    // Both ends start out transparent. The first band, at position 0, replaces the left one, while
    // the right one stays, so the picture fades out at the right edge.
    juce::ColourGradient gradient (juce::Colours::purple.withAlpha (0.0f), 0.0f, 0.0f,
                                   juce::Colours::purple.withAlpha (0.0f), w, 0.0f, false);

    for (size_t index = 0; index < bands.size(); ++index)
    {
        const auto level = bands[index];

        // A band with this exact value gets no stop, and the gradient runs straight across it
        // between its neighbours.
        if (level == -1.0f)
            continue;

        const auto x = (float) (index * pixelsPerBand);
        // A level of 1 is 0 dB and gives 1; a level of 0.1 is -20 dB and gives (-20 + 48) / 48,
        // about 0.58. Zero and negative levels are kept away from the logarithm.
        const auto alpha =
            level > 0.0f ? std::clamp ((20.0f * std::log10 (level) - quietestDb) / -quietestDb, 0.0f, 1.0f) : 0.0f;
        gradient.addColour (std::clamp ((double) (x / w), 0.0, 1.0),
                            juce::Colours::purple.withRotatedHue (x / w).withAlpha (alpha));
    }

    g.setGradientFill (gradient);
    g.fillAll();
}

// Shades what lies outside the two crossovers and outlines the band between them. The outline is
// left out when the band has no width.
void SpectrafoldUI::FFTBand::paintCrossovers (juce::Graphics& g) const
{
    const auto [w, h] = getSizeOf (*this);
    const auto lowX = processor.param (Param::loCrossover).getValue() * w;
    const auto highX = processor.param (Param::hiCrossover).getValue() * w;
    const auto accent = findColour (Palette::accent).withAlpha (0.5f);

    g.setColour (findColour (Palette::backgroundDark).withAlpha (0.75f));
    g.fillRect (0.0f, 0.0f, lowX, h);
    g.fillRect (highX, 0.0f, w - highX, h);

    g.setColour (accent);
    g.drawVerticalLine ((int) lowX, 0.0f, h);
    g.drawVerticalLine ((int) highX, 0.0f, h);

    if (highX > lowX)
        g.drawRect (juce::Rectangle (lowX, 0.0f, highX - lowX, h));
}

void SpectrafoldUI::FFTBand::paint_line_at (juce::Graphics& g, float frequency, bool labelled) const
{
    const auto [w, h] = getSizeOf (*this);
    // Frequencies beyond the ends of the mel scale land on the nearest edge instead of outside the
    // strip.
    const auto x = std::clamp (convertSpectrumNormalized_Mel (frequency), 0.0f, 1.0f) * w;
    const auto text = findColour (Palette::text);

    if (! labelled)
    {
        g.setColour (text.withAlpha (0.1f));
        g.drawLine (x, 2.0f, x, h - 2.0f);
        return;
    }

    g.setColour (text.withAlpha (0.3f));
    // A labelled line stops 12 pixels above the bottom to leave room for its text, which is
    // centred on the line in a box 40 wide.
    g.drawLine (x, 2.0f, x, h - 12.0f);
    g.setFont (compat::makeFont (9.0f));
    g.drawText (labelFor (frequency), juce::Rectangle (x - 20.0f, h - 12.0f, 40.0f, 12.0f),
                juce::Justification::centred, false);
}

// Tells what a press at x would take hold of. The low crossover is tested first, so it wins where
// both are in reach: with lines at 300 and 312, a press at 306 takes the low one. Between the
// lines but out of reach of either, both are taken.
SpectrafoldUI::FFTBand::Grip SpectrafoldUI::FFTBand::findGrip (float x) const
{
    const auto w = (float) getWidth();
    const auto lowX = processor.param (Param::loCrossover).getValue() * w;
    const auto highX = processor.param (Param::hiCrossover).getValue() * w;

    if (std::abs (x - lowX) <= crossoverReach)
        return Grip::low;

    if (std::abs (x - highX) <= crossoverReach)
        return Grip::high;

    return lowX < x && x < highX ? Grip::both : Grip::none;
}

void SpectrafoldUI::FFTBand::mouseMove (const juce::MouseEvent& event)
{
    // Uses the same test as mouseDown(), so the cursor shows beforehand what a press would grab.
    switch (findGrip (event.position.x))
    {
        case Grip::low: setMouseCursor (juce::MouseCursor::LeftEdgeResizeCursor); break;
        case Grip::high: setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor); break;
        case Grip::both: setMouseCursor (juce::MouseCursor::DraggingHandCursor); break;
        case Grip::none: setMouseCursor (juce::MouseCursor::NormalCursor); break;
    }
}

void SpectrafoldUI::FFTBand::mouseDown (const juce::MouseEvent& event)
{
    grip = findGrip (event.position.x);
    // Drag distances are measured from the press, so each drag event starts again from these
    // values. Pulling past a limit and coming back therefore returns to the same place, without
    // drift.
    lowAtPress = processor.param (Param::loCrossover).getValue();
    highAtPress = processor.param (Param::hiCrossover).getValue();
}

// Works out new crossovers from the values at the press. With low at 0.3 and high at 0.6, holding
// both and dragging 40 pixels straight down gives 0.2 and 0.7; the same distance up gives 0.4 and
// 0.5, if the narrowest band allows it.
void SpectrafoldUI::FFTBand::mouseDrag (const juce::MouseEvent& event)
{
    if (getWidth() <= 0)
        return;

    // Across moves the crossovers; down pulls them apart and up draws them together.
    const auto across = (float) event.getDistanceFromDragStartX() / (float) getWidth();
    const auto down = (float) event.getDistanceFromDragStartY() / pixelsPerBandWidth;
    auto& low = processor.param (Param::loCrossover);
    auto& high = processor.param (Param::hiCrossover);

    if (grip == Grip::low || grip == Grip::both)
    {
        // The gesture begins with the first movement and not with the press, so a plain click
        // opens none. The check keeps later drag events from beginning it again.
        if (lowGesture.getParam() == nullptr)
            lowGesture.begin (&low);

        // Low has to stay the narrowest band below high. The floor of 0 keeps the upper limit from
        // falling under the lower one, which std::clamp does not allow.
        const auto limit = std::max (high.getValue() - SpectrafoldAP::narrowestBand, 0.0f);
        low.updateValue (std::clamp (lowAtPress + across - down, 0.0f, limit), true);
    }

    if (grip == Grip::high || grip == Grip::both)
    {
        if (highGesture.getParam() == nullptr)
            highGesture.begin (&high);

        // Reads the low value just written above, so the narrowest band is kept against the new
        // position. The cap at 1 keeps the clamp's limits in order.
        const auto limit = std::min (low.getValue() + SpectrafoldAP::narrowestBand, 1.0f);
        high.updateValue (std::clamp (highAtPress + across + down, limit, 1.0f), true);
    }
}

void SpectrafoldUI::FFTBand::mouseUp (const juce::MouseEvent&)
{
    lowGesture.end();
    highGesture.end();
    grip = Grip::none;
}

//==============================================================================
SpectrafoldUI::SpectrafoldUI (SpectrafoldAP& shaper)
    : EffectEditor (shaper),
      processor (shaper),
      band (shaper),
      inMeter (&shaper.inNode, "In"),
      outMeter (&shaper.outNode, "Out"),
      autoMakeupButton (&shaper.param (Param::autoMakeup)),
      limiter (shaper.getLimiter()),
      curveEditor (shaper.createGraph()),
      history (shaper),
      controls (shaper),
      morph (shaper)
{
    for (const auto index : { Param::mixAlias, Param::attack, Param::release })
        slider (index).setForceRotary (true);

    // The input gain sits on the input meter and the output gain on the output meter; refreshUI()
    // fetches the latter through getSlider().
    inMeter.addSliderParam (&processor.param (Param::preGain), false);
    outMeter.addSliderParam (&processor.param (Param::postGain), false);

    autoMakeupButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    autoMakeupButton.setTooltip ("Auto Makeup \nAutomatically adjust output gain");

    modViews::setOutlinedIcons (bandOnlyButton, Icon::speakerIcon,
                                { findColour (Palette::text).withAlpha (0.5f), 1.5f },
                                { findColour (Palette::accent), 1.5f });
    bandOnlyButton.setClickingTogglesState (true);
    bandOnlyButton.getProperties().set (ViewProperty::square, true);
    bandOnlyButton.setTooltip ("Mute unselected audio");
    // Runs on clicks only, because refreshUI() sets this button without notification and so does
    // not write back to the processor.
    bandOnlyButton.onClick = [this] { processor.setBandOnly (bandOnlyButton.getToggleState()); };

    addChildren ({ &band, &inMeter, &outMeter, &autoMakeupButton, &bandOnlyButton, &limiter, curveEditor.get(),
                   &history, &controls, &morph });

    listenTo (processor);
    morph.addChangeListener (this);
    refreshUI();

    // Sets the starting places only, side by side with an 8 pixel gap and their lower edges at 446
    // of the natural 450. resized() leaves them alone in the full layout, so a dragged panel stays
    // where it was put.
    morph.setTopLeftPosition (346 - morph.getWidth(), 446 - morph.getHeight());
    controls.setTopLeftPosition (354, 446 - controls.getHeight());
    setNaturalSize (naturalWidth, naturalHeight, Layouts::fullAndCompact);
}

SpectrafoldUI::~SpectrafoldUI()
{
    // The panel is a member and still exists here, as members are destroyed after this body.
    morph.removeChangeListener (this);
}

// A message from the morph panel only switches the curve's bank. A message from any other source
// refreshes the whole editor.
void SpectrafoldUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &morph)
    {
        refreshUI();
        return;
    }

    // The curve that was shown stays as the ghost of the new one.
    curveEditor->setSelectedBank (morph.getSelectedBank());
}

void SpectrafoldUI::refreshUI()
{
    // Only the knob that the layout leaves out follows the automatic release; the panel's own stays live.
    slider (Param::release).setEnabled (processor.param (Param::autoRelease).getParamValue() == 0.0f);

    // The output gain can be set by hand only while auto makeup is off. The meter may have no
    // slider, hence the check.
    if (auto* makeUp = outMeter.getSlider())
        makeUp->setEnabled (processor.param (Param::autoMakeup).getParamValue() == 0.0f);

    history.setVisible (true);
    curveEditor->setVisible (true);
    bandOnlyButton.setToggleState (processor.isBandOnly(), juce::dontSendNotification);
    morph.refreshUI();

    // Called directly, since the layout has to be redone even when the editor's size is unchanged.
    resized();
    repaint();
}

//==============================================================================
void SpectrafoldUI::resized()
{
    if (getWidth() < smallestWidth || getHeight() < smallestHeight)
        return;

    const auto w = getWidth(), h = getHeight();
    const auto compact = isCompactLayout();

    // The panels keep where the user has put them, and only hide.
    for (auto* panel : std::initializer_list<juce::Component*> { &controls, &morph })
        panel->setVisible (! compact);

    if (compact)
    {
        // The panels' places are noted before the history fills the editor and restored after it,
        // so that a return to the full layout finds them unmoved.
        const auto panels = std::pair { controls.getBounds(), morph.getBounds() };
        fillWith (history);
        controls.setBounds (panels.first);
        morph.setBounds (panels.second);

        layOutHistoryWithCurve (history, *curveEditor, getLocalBounds());
        return;
    }

    // The right column is a chain in which each item starts below the one before, so the order of
    // these calls matters. At 700 by 450 the meters run from 42 to 247, the makeup button starts
    // at 251, the mix knob at 270 and the limiter at 324, which takes the remaining 126 pixels.
    const auto column = w - sideColumn;
    band.setBounds (0, 0, column - 4, stripHeight);
    band.toFront (false);
    bandOnlyButton.setBounds (column + 20, 5, 20, 20);
    history.setBounds (0, 38, column - 4, h - 34);
    // Puts the history behind the curve editor, which is laid over it below.
    history.toBack();

    inMeter.setBounds (column, history.getY() + 4, 30, h / 2 - 20);
    outMeter.setBounds (column + 30, history.getY() + 4, 30, h / 2 - 20);
    autoMakeupButton.setBounds (column + 30, outMeter.getBottom() + 4, 30, 15);
    slider (Param::mixAlias).setBounds (column, autoMakeupButton.getBottom() + 4, 60, 50);
    const auto limiterTop = slider (Param::mixAlias).getBottom() + 4;
    limiter.setBounds (column, limiterTop, w - column, h - limiterTop);

    // Over the history's level region, from its 0 dB line to its floor.
    const auto levelTop = history.getSeparatorY() + 10.0f;
    // Two thirds of the history's width, ending 10 pixels above its lower edge wherever the
    // separator stands.
    place (*curveEditor, history.getX() + 20, (float) history.getY() + levelTop, history.getWidth() * 2 / 3,
           (float) history.getHeight() - 20.0f - history.getSeparatorY());
}

void SpectrafoldUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::background));

    if (getWidth() < decoratedSide || getHeight() < decoratedSide)
        return;

    g.setColour (findColour (Palette::panel));
    g.drawHorizontalLine (band.getBottom() + 4, 0.0f, (float) getWidth());

    // The title goes in the strip just above the curve, so it follows the curve when the separator
    // moves it.
    if (curveEditor->isVisible() && ! isCompactLayout())
        paintHeader2 (g, this, "Response", getStripAbove (*curveEditor, (float) titleHeight));
}

bool SpectrafoldUI::isCompactLayout() const noexcept
{
    // It keeps its full layout a little lower than its natural size.
    return getWidth() < naturalWidth || getHeight() < compactHeight;
}

// Defined beside the editor it creates. The caller receives a new object and has to delete it.
juce::Component* SpectrafoldAP::createNativeUI()
{
    return new SpectrafoldUI (*this);
}
} // namespace spinroll
