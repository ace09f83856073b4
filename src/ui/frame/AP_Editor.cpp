#include "ui/frame/AP_Editor.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "core/SettingsLock.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
const juce::Identifier seedKey { "UISeedColor" };
const juce::Identifier contrastKey { "contrast" };
const juce::Identifier saturationKey { "sat" };
const juce::Identifier widthKey { "width" };
const juce::Identifier heightKey { "height" };

constexpr double largestScale = 2.5, smallestMiniScale = 0.25;

/** What the window has beyond the scaled view's width, and below the scaled frame. */
constexpr int extraWidth = 12, extraHeight = 4;

/** 0 without a display. */
int getTallestDisplayHeight()
{
    int tallest = 0;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        tallest = std::max (tallest, display.userArea.getHeight());

    return tallest;
}

/** The usable area of the display that shows the component, or of the main one; empty without a display. */
juce::Rectangle<int> workAreaFor (const juce::Component& component)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display =
        component.isShowing() ? displays.getDisplayForRect (component.getScreenBounds()) : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

/** Room that a window's title bar and borders take beside the editor. */
constexpr int decorationWidth = 16, decorationHeight = 64;
} // namespace

AP_Editor::AP_Editor (std::unique_ptr<juce::Component> nativeUI, InternalPlugin& shownProcessor)
    : juce::AudioProcessorEditor (shownProcessor),
      plugin (shownProcessor),
      layout (std::move (nativeUI), shownProcessor)
{
    addAndMakeVisible (layout);
    setOpaque (true);

    if (plugin.isMasterProcessor())
    {
        awaitsSettings = ! plugin.waitForSettings (0);
        applyStoredSeed();
        setUpRendererButton();
    }

    // The default constrainer is put to use by giving it limits; these are replaced at once.
    {
        const juce::ScopedValueSetter scope (isFitting, true);
        setResizeLimits (1, 1, layout.getWidth(), layout.getHeight());
        setResizable (true, true);
    }

    applySizeLimits();
    applyStoredSize();

    plugin.PingUsageStats();
    addMouseListener (this, true);
    startTimer (66);
}

AP_Editor::~AP_Editor()
{
    removeMouseListener (this);

    // A menu left open would still be running when the host unloads the plug-in.
    juce::PopupMenu::dismissAllActiveMenus();

    // Closed before the settings arrived, it has only the defaults to tell.
    if (awaitsSettings && ! plugin.waitForSettings (0))
        return;

    const ScopedSettingsLock lock;
    auto settings = sharedData->getSettingsFor (plugin.getName());
    settings.setProperty (widthKey, getWidth(), nullptr);
    settings.setProperty (heightKey, getHeight(), nullptr);

    if (const auto* style = StyleSheet::getDefault())
    {
        settings.setProperty (seedKey, style->findColour (Palette::seed).toString(), nullptr);
        settings.setProperty (contrastKey, style->getContrast(), nullptr);
        settings.setProperty (saturationKey, style->getSaturation(), nullptr);
    }
}

void AP_Editor::setRenderer (int index)
{
    if (auto* peer = getPeer(); index == -1 && peer != nullptr && peer->getAvailableRenderingEngines().size() > 1)
        peer->setCurrentRenderingEngine (1);
}

void AP_Editor::mouseDown (const juce::MouseEvent&)
{
    // A press on the editor itself arrives twice, since the editor also listens to itself.
    if (! plugin.live.isOn() || liveGesture.getParam() != nullptr)
        return;

    liveGesture.begin (&plugin.enabled);
    plugin.enabled.setParamValue (1.0f);
}

void AP_Editor::mouseUp (const juce::MouseEvent&)
{
    if (plugin.live.isOn())
        plugin.enabled.setParamValue (0.0f);

    liveGesture.end();
}

void AP_Editor::parentHierarchyChanged()
{
    setRenderer (-1);
}

void AP_Editor::paint (juce::Graphics& g)
{
    // The scaled frame leaves a few pixels free at the right and at the bottom. It paints the rest opaquely itself, but
    // JUCE does not leave a scaled child out of its parent's painting, so its inside is left out here. Its rim is
    // filled still: under a scale it may end within a pixel.
    layout.refreshColors();
    const auto colour = layout.findColour (Palette::background);

    if (colour.isOpaque() && layout.isVisible() && layout.getAlpha() == 1.0f)
        g.excludeClipRegion (layout.getBoundsInParent().reduced (1));

    g.fillAll (colour);
    glow.prepare (g, *this, sharedData->getGreyNoise());
}

void AP_Editor::paintOverChildren (juce::Graphics& g)
{
    glow.paint (g, *this, sharedData->getGreyNoise());
}

void AP_Editor::resized()
{
    if (isFitting)
        return;

    const juce::ScopedValueSetter scope (isFitting, true);
    fitLayout();
    applySizeLimits();

    rendererButton.setBounds (15, 40, 60, 30);
    rendererButton.setVisible (sharedData->showDebug);
}

void AP_Editor::childBoundsChanged (juce::Component* child)
{
    if (child == &layout)
        resized();
}

void AP_Editor::timerCallback()
{
    applySettingsOnceLoaded();

    const auto position = getTopLevelComponent()->getScreenPosition();

    if (std::exchange (lastScreenPosition, position) != position)
        repaint();

    keepStandaloneWindowOnScreen();
}

void AP_Editor::keepStandaloneWindowOnScreen()
{
    // A host places its own windows; the standalone's is ours, and its close button must stay within reach.
    if (plugin.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    auto* window = getTopLevelComponent();
    const auto area = workAreaFor (*window);

    if (window != this && window->isOnDesktop() && ! area.isEmpty() && ! area.contains (window->getBounds()))
        window->setBounds (window->getBounds().constrainedWithin (area));
}

juce::var AP_Editor::readSetting (const juce::Identifier& key, const juce::var& fallback) const
{
    const ScopedSettingsLock lock;
    return sharedData->getSettingsFor (plugin.getName()).getProperty (key, fallback);
}

void AP_Editor::applyStoredSeed()
{
    if (const auto text = readSetting (seedKey, {}).toString(); text.isNotEmpty())
        StyleSheet::setDefaultSeed (juce::Colour::fromString (text), this);
}

/** An editor that opened before the settings had been read takes its colours and size from them once they are. */
void AP_Editor::applySettingsOnceLoaded()
{
    if (! awaitsSettings || ! plugin.waitForSettings (0))
        return;

    awaitsSettings = false;
    applyStoredSeed();
    applyStoredSize();
}

void AP_Editor::setUpRendererButton()
{
    rendererButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::green);
    rendererButton.setColour (Palette::panelLight, juce::Colours::green);
    rendererButton.setClickingTogglesState (true);
    addChildComponent (rendererButton);
}

/** The limits follow the frame, which grows when one of its rows is opened. */
void AP_Editor::applySizeLimits()
{
    const auto natural = layout.getLocalBounds().toDouble();
    const auto smallest = natural * (hasMiniView() ? smallestMiniScale : 1.0);
    auto largest = natural * largestScale;

    // Beyond its 2.5 times, a window larger than the screen would put its title bar and close button out of reach.
    if (const auto area = workAreaFor (*this); ! area.isEmpty() && ! largest.isEmpty())
    {
        const auto fit = std::min ((area.getWidth() - decorationWidth) / largest.getWidth(),
                                   (area.getHeight() - decorationHeight) / largest.getHeight());
        largest = largest * std::clamp (fit, smallest.getWidth() / largest.getWidth(), 1.0);
    }

    getConstrainer()->setSizeLimits (static_cast<int> (smallest.getWidth()), static_cast<int> (smallest.getHeight()),
                                     static_cast<int> (largest.getWidth()), static_cast<int> (largest.getHeight()));
    getConstrainer()->setFixedAspectRatio (natural.getAspectRatio());
}

void AP_Editor::applyStoredSize()
{
    constexpr double shareOfDisplay = 0.95;
    const auto& limits = *getConstrainer();
    const auto aspect = limits.getFixedAspectRatio();
    const int stored = readSetting (widthKey, 0);

    // Kept within the limits: a width stored on a larger screen, or a damaged one, would give an unusable window.
    auto width = static_cast<double> (juce::jlimit (limits.getMinimumWidth(), limits.getMaximumWidth(),
                                                    stored > 0 ? stored : layout.getNativeMinWidth()));

    if (const auto tallest = getTallestDisplayHeight(); tallest > 0 && width / aspect > tallest)
        width = aspect * shareOfDisplay * tallest;

    setSize (static_cast<int> (width), static_cast<int> (width / aspect));
    resized();
}

void AP_Editor::fitLayout()
{
    const auto scale = static_cast<float> (getWidth() - extraWidth) / static_cast<float> (layout.getNativeMinWidth());

    layout.setTransform (juce::AffineTransform::scale (std::max (scale, 1.0f)));
    layout.setMiniMode (scale < 1.0f && hasMiniView());

    if (scale >= 1.0f)
        setSize (getWidth(), static_cast<int> (static_cast<float> (layout.getBottom()) * scale) + extraHeight);
    else if (! layout.isMiniMode())
        setSize (layout.getWidth(), layout.getHeight());
}

bool AP_Editor::hasMiniView() const
{
    return layout.getNativeUI().getProperties()[ViewProperty::miniview];
}

juce::AudioProcessorEditor* InternalPlugin::createEditor()
{
    return new AP_Editor (std::unique_ptr<juce::Component> (createNativeUI()), *this);
}
} // namespace spinroll
