/*
 * Supplies the shared ground for widget tests: a panel that owns its controls, a processor with
 * known parameters, a log of host gestures, and a fixture that ties them together and closes
 * leftover windows. Changes made through a widget reach the processor's parameters, the log
 * listens to that processor, and a test reads it with take(). The free functions turn menus and
 * pictures into things that can be compared.
 */
#pragma once

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "support/TestRig.h"
#include "ui/style/Painting.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/widgets/FloatingWindows.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll::test
{
inline const auto darkSeed = juce::Colours::seagreen.withBrightness (0.12f);
inline const auto lightSeed = juce::Colour::fromHSV (0.58f, 0.4f, 0.8f, 1.0f);

/** A background that owns the controls put on it. */
class Panel : public ColorShiftingComponent
{
public:
    explicit Panel (int width = 400, int height = 400) { setSize (width, height); }

    // The arguments after the bounds go to the control's constructor. The panel keeps ownership,
    // and the returned reference stays valid as long as the panel lives, since the array stores
    // pointers and never moves the controls.
    template <typename Type, typename... Arguments>
    Type& add (juce::Rectangle<int> bounds, Arguments&&... arguments)
    {
        auto child = std::make_unique<Type> (std::forward<Arguments> (arguments)...);
        auto& added = *child;
        addAndMakeVisible (owned.add (std::move (child)));
        added.setBounds (bounds);
        return added;
    }

    void paint (juce::Graphics& g) override
    {
        // Must come before the colour lookup: a new seed reaches this panel when it is next
        // painted.
        refreshColors();
        g.fillAll (findColour (Palette::background));
    }

private:
    juce::OwnedArray<juce::Component> owned;
};

/** Passes audio through, and has one parameter of each kind that the widgets tell apart. */
class PanelProcessor : public InternalPlugin
{
public:
    // The values double as parameter indices, so they must follow the order of the addParam calls
    // in the constructor.
    enum Param
    {
        depth,
        cutoff,
        ratio,
        power,
        pad
    };

    PanelProcessor()
    {
        // Value and default differ, so a test can tell restoring the default from doing nothing.
        // The same holds for Cutoff.
        addParam ({ .id = "Depth", .end = 100.0f, .value = 20.0f, .defaultValue = 50.0f, .units = "%" });
        addParam ({ .id = "Cutoff",
                    .start = 20.0f,
                    .end = 20000.0f,
                    .value = 1500.0f,
                    .defaultValue = 440.0f,
                    .units = "Hz",
                    .midPoint = 800.0 });
        addParam ({ .id = "Ratio", .value = 0.5f }).setLabelPrefix (":1");
        addParam ("Power").makeSwitch();
        addParam ("Pad").makeSwitch (MidiParam::PressMode::momentary);
        initParams();
    }

    // Done here because the overrides of this class are gone by the time the base destructor runs.
    ~PanelProcessor() override { stopLoadThreads(); }

    const juce::String getName() const override { return "Panel"; }
    void prepareToPlay_internal (double, int) override {}
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    juce::Component* createNativeUI() override
    {
        auto* view = new Panel (viewSize.x, viewSize.y);
        view->getProperties().set (ViewProperty::miniview, hasMiniView);

        // Relies on the three indices being 0, 1 and 2: the sliders start at 30, 130 and 230 and
        // leave gaps of 20 pixels.
        for (const int index : { depth, cutoff, ratio })
            view->add<QM_Slider> ({ 30 + 100 * index, 60, 80, 90 }, &param (index));

        return view;
    }

    juce::Point<int> viewSize { 500, 220 };
    bool hasMiniView = false;
};

/** Writes down the gestures that a host sees: "(" for a start and ")" for an end. */
class GestureLog : private juce::AudioProcessorListener
{
public:
    explicit GestureLog (juce::AudioProcessor& source) : processor (source) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    // Pending messages are delivered first, so gestures still in the queue are included. The log
    // is emptied, so the next call returns just what came later.
    std::string take()
    {
        deliverMessages();
        return std::exchange (log, {});
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { log += "("; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { log += ")"; }

    // A plain reference, so the processor has to outlive the log; UiTest declares it first for
    // that reason.
    juce::AudioProcessor& processor;
    std::string log;
};

/** A processor in the dark theme. No window that a test opens is left for the next. */
class UiTest : public testing::Test
{
protected:
    UiTest() { StyleSheet::setDefaultSeed (darkSeed); }

    // This body runs before the members are destroyed, so windows close while the processor they
    // may show still exists.
    ~UiTest() override
    {
        FloatingWindows::closeAll();

        // A notice raised from another thread arrives through the message queue.
        deliverMessages();

        // Deleting a notice takes it off the list of windows, so the search finds the next one
        // until none is left.
        while (auto* notice = findWindow<DisplayWindow>())
            delete notice;
    }

    MidiParam& param (PanelProcessor::Param index) { return processor.param (index); }

    juce::SharedResourcePointer<MySharedData> shared;
    PanelProcessor processor;
    GestureLog gestures { processor };
};

/** The texts of a menu's own items, with a tick as a leading "*". */
inline std::vector<std::string> listItems (const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;

    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        texts.push_back ((iterator.getItem().isTicked ? "*" : "") + iterator.getItem().text.toStdString());

    return texts;
}

inline bool isMenuOpen()
{
    // Counts anything modal, so an open modal dialog would pass for a menu too.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

inline bool looksTheSame (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    // Compared last, which catches a second image that is larger but agrees over the first one's
    // area.
    return a.getBounds() == b.getBounds();
}

inline juce::Image pictureOf (juce::Component& component)
{
    // Runs the component's real paint code, without needing a window.
    return component.createComponentSnapshot (component.getLocalBounds());
}
} // namespace spinroll::test
