/*
 * Draws a parameter as an on/off button and turns presses into value changes. The bound parameter
 * is swapped in bind(), which ends a running press, moves the change listener and calls
 * refreshUI() to set the colours and glow for the next paint(). A press runs from mouseDown() to
 * letGo() inside one gesture. Change messages and the Watcher's polling both lead back to
 * refreshUI(). The parameter is held weakly, so it has to be checked for null before use.
 */
#include "ui/widgets/QM_Button.h"

#include "core/MySharedData.h"
#include "core/params/MidiParam.h"
#include "ui/style/Painting.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
constexpr float glowRadius = 3.0f;

// Blends the icon's own colours half and half with the given one and writes the result into the
// icon passed in. A transparent fill stays transparent, so an outline icon is not filled in.
void paintIcon (juce::Graphics& g, juce::DrawablePath& icon, juce::Colour colour, juce::Rectangle<int> area)
{
    constexpr float maxLightness = 0.66f;
    const auto stroke = colour.interpolatedWith (icon.getStrokeFill().colour, 0.5f);
    const auto fill = icon.getFill().colour;

    icon.setStrokeFill (stroke.getLightness() > maxLightness ? stroke.withLightness (maxLightness) : stroke);
    icon.setFill (fill.isTransparent() ? fill : colour.interpolatedWith (fill, 0.5f));
    icon.setStrokeThickness (1.0f);
    drawIconWithin (g, icon, area.toFloat());
}
} // namespace

/** Notices what sends no change message: the host's automation, and modulation starting or stopping. */
class QM_Button::Watcher : private juce::Timer
{
public:
    explicit Watcher (QM_Button& owner) : button (owner) { startTimer (33); }

private:
    void timerCallback() override
    {
        // Polling goes through getUsableParam(), since getMidiParam() would create a parameter for
        // an unbound button. A missing one counts as off and not automating.
        const auto* param = button.getUsableParam();
        const auto now = param != nullptr ? std::pair (param->isOn(), param->isAutomating()) : std::pair (false, false);

        if (std::exchange (lastSeen, now) != now)
            button.refreshUI();
    }

    QM_Button& button;
    std::pair<bool, bool> lastSeen;
};

QM_Button::QM_Button (MidiParam* parameter) : watcher (std::make_unique<Watcher> (*this))
{
    setRepaintsOnMouseActivity (true);
    bind (parameter);

    if (parameter != nullptr)
        setTooltip (parameter->getName());
}

QM_Button::~QM_Button()
{
    if (keySource != nullptr)
        keySource->removeKeyListener (this);

    if (boundParam != nullptr)
        boundParam->removeChangeListener (this);

    // The listener is gone by now, so a value that letGo() writes no longer refreshes this button.
    letGo();
}

MidiParam* QM_Button::getMidiParam()
{
    if (boundParam == nullptr)
    {
        // The weak reference is also null once its parameter has been deleted, so a replacement is
        // made in that case too.
        ownParam = std::make_unique<MidiParam> ("button");
        bind (ownParam.get());
    }

    return boundParam;
}

MidiParam* QM_Button::getUsableParam() const noexcept
{
    return boundParam.get();
}

void QM_Button::setMidiParam (MidiParam* newParam)
{
    if (newParam != nullptr)
    {
        setColour (Palette::panelLight, newParam->getParam()->getColor());
        // A momentary parameter stays momentary, and other press modes become toggle. This comes
        // before bind(), so that its refresh sees the finished switch.
        newParam->makeSwitch (newParam->getPressMode() == MidiParam::PressMode::momentary
                                  ? MidiParam::PressMode::momentary
                                  : MidiParam::PressMode::toggle);
    }

    bind (newParam);
}

void QM_Button::bind (MidiParam* newParam)
{
    // Binding the same parameter again leaves a held press running. For another one, the old
    // momentary value goes back to 0 first.
    if (boundParam != newParam)
        letGo();

    if (boundParam != nullptr)
        boundParam->removeChangeListener (this);

    boundParam = newParam;

    if (newParam != nullptr)
    {
        setName (newParam->getName());
        newParam->addChangeListener (this);
    }

    refreshUI();
}

void QM_Button::setAsButton (bool momentary)
{
    if (boundParam != nullptr)
        boundParam->makeSwitch (momentary ? MidiParam::PressMode::momentary : MidiParam::PressMode::toggle);
}

void QM_Button::setConnectedEdges (int edges)
{
    getProperties().set (ViewProperty::square, edges != 0);

    if (std::exchange (connectedEdges, edges) != edges)
        repaint();
}

void QM_Button::refreshUI()
{
    repaint();

    if (boundParam == nullptr)
        return;

    if (getLinkArray() != nullptr)
        setName (boundParam->getName());

    const auto isLearning = boundParam->isMidiLearnEnabled();
    const auto learnColour = boundParam->isMappedToMidi() ? juce::Colours::orange : juce::Colours::green;
    glow.setGlowProperties (glowRadius,
                            isLearning ? learnColour
                                       : findColour (Palette::highlight).interpolatedWith (juce::Colours::blue, 0.5f));
    // The component keeps just a pointer to the effect, so the glow has to be a member. Null
    // removes it.
    setComponentEffect (isLearning || boundParam->isAutomating() ? &glow : nullptr);

    const auto colour = boundParam->getParam()->getColor();
    // A brightness of 1.0 becomes 0.66 when on and 0.33 when off. Black becomes 0.1 and 0.05, so
    // the two states differ even then.
    const auto brightness = juce::jlimit (0.1f, 0.66f, colour.getBrightness());
    setColour (juce::TextButton::buttonOnColourId, colour.withBrightness (brightness));
    setColour (juce::TextButton::buttonColourId, colour.withBrightness (brightness * 0.5f));
}

void QM_Button::addShortcut (const juce::KeyPress& key)
{
    if (key.isValid())
        shortcuts.addIfNotAlreadyThere (key);

    if (keySource != nullptr)
        keySource->removeKeyListener (this);

    // The top-level component changes when the button gets a new parent, so the listener moves
    // along at the next call. Without a parent it is the button itself.
    keySource = getTopLevelComponent();
    keySource->addKeyListener (this);
}

void QM_Button::waitForKeyPress()
{
    waitingForKey = true;
    displayMessageWindow ("Please Press a Key");
}

void QM_Button::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled() || boundParam == nullptr || boundParam->displayMenuIfAppropriate (this))
        return;

    buttonSharedData->lastTouchedParam = boundParam;
    gesture.begin (boundParam);
    // The gesture is already open, so the change falls inside it. Any value but 0 counts as on:
    // 0.4 goes to 0, and 0 goes to 1.
    boundParam->updateValue (boundParam->getValue() == 0.0f ? 1.0f : 0.0f, true);
    repaint();

    if (onClick != nullptr)
        onClick();
}

void QM_Button::mouseUp (const juce::MouseEvent&)
{
    letGo();
    repaint();
}

void QM_Button::letGo()
{
    // Works on the parameter that the gesture holds. The 0 is written before the gesture ends, and
    // a toggle keeps its value.
    if (auto* held = gesture.getParam();
        held != nullptr && held->getPressMode() == MidiParam::PressMode::momentary && held->getValue() != 0.0f)
        held->updateValue (0.0f, true);

    gesture.end();
}

void QM_Button::paint (juce::Graphics& g)
{
    if (boundParam == nullptr || getWidth() < 10 || getHeight() < 10)
        return;

    const auto& value = *boundParam->getParam();
    const auto isOn = boundParam->getParamValue() > 0.0f;
    const auto icon = isOn && ! value.getOnIconPath().isEmpty() ? value.getOnIcon() : value.getIcon();
    const auto hasIcon = ! icon->getPath().isEmpty();
    const auto colour = getFaceColour (*boundParam, isOn, hasIcon);
    const auto margin = std::min (getWidth(), getHeight()) / 5;

    paintAsButton (g, *this, isMouseOverOrDragging(), isMouseButtonDown(), isOn);

    if (hasIcon)
    {
        paintIcon (g, *icon, colour, getLocalBounds().reduced (margin));
        return;
    }

    g.setColour (colour.withLightness (findColour (Palette::text).getBrightness()));
    // The 10 pixel minimum above keeps this at 4 or more. From a height of 20 on it is 14.
    g.setFont (static_cast<float> (std::min (getHeight() - 6, 14)));
    g.drawText (boundParam->getName(), getLocalBounds().toFloat().reduced (static_cast<float> (margin) / 2.0f),
                juce::Justification::centred);
}

juce::Colour QM_Button::getFaceColour (const MidiParam& param, bool isOn, bool hasIcon) const
{
    auto colour = param.getParam()->getColor();
    const auto isLightTheme = getLookAndFeel().findColour (Palette::seed).getBrightness() >= 0.5f;
    colour = colour.withBrightness (isLightTheme ? std::min (colour.getBrightness(), 0.25f)
                                                 : std::max (colour.getBrightness(), 0.75f));

    if (! hasIcon)
        colour = colour.withSaturation (std::min (colour.getSaturation(), 0.33f));

    // Comes after the theme's limits and so overrides them: the brightness is 0.8 even in a light
    // theme, where it was at most 0.25.
    if (param.getHighlightWhenOff() && ! isOn)
        colour = colour.withRotatedHue (0.1f).withBrightness (0.8f);

    return colour;
}

void QM_Button::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshUI();
}
} // namespace spinroll
