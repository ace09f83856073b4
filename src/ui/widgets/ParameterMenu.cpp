/*
 * Builds the context menus of parameters and sliders and carries out what is chosen in them. Each
 * menu function has a matching callback, and the two are tied together only by item ids: a fixed
 * id for a single action, or a block's base plus a value for a list. A slider's menu extends the
 * general parameter menu, and its callback likewise handles the slider's own cases before passing
 * the rest on. Menus are shown asynchronously, so a callback receives its targets as pointers that
 * may be null. The value list is separate and uses plain ids from 1.
 */
#include "ui/widgets/ParameterMenu.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "ui/frame/AP_Layout.h"
#include "ui/frame/FramePanels.h"
#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/FloatingWindows.h"
#include "ui/widgets/ParameterEditor.h"
#include "ui/widgets/QM_Slider.h"
#include "ui/widgets/Screen.h"

namespace spinroll
{
namespace
{
namespace Id = ParameterMenuId;

// A list entry: its label, and the number added to a block's base to form the item id.
struct Choice
{
    const char* name;
    int value;
};

// The masks are stored in states, so they stay as they are even where a name suggests other degrees.
constexpr Choice scales[] { { "none", 1 },          { "semis", 4095 },      { "major", 2741 },
                            { "minor", 1453 },      { "maj pent", 661 },    { "min pent", 1193 },
                            { "maj blue", 669 },    { "min blue", 1257 },   { "spanish", 1459 },
                            { "gypsy", 2483 },      { "mixolydian", 1717 }, { "dorian", 1709 },
                            { "phrygian", 1451 },   { "locrian", 2773 },    { "whole tone", 1365 },
                            { "diminished", 2925 }, { "half Dim", 1755 },   { "Mel Minor Asc", 2733 } };

constexpr Choice beatKinds[] {
    { "none", BeatQuantizations::none },         { "dotted", BeatQuantizations::dotted },
    { "straight", BeatQuantizations::straight }, { "triplets", BeatQuantizations::triplets },
    { "common", BeatQuantizations::common },     { "all ints", BeatQuantizations::allInts }
};

// The index is the key number that setQKey receives, with C as 0.
constexpr std::array keyNames { "C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "Ab", "A ", "Bb", "B " };
constexpr int numKeys = static_cast<int> (keyNames.size());

// True for the ten thousand ids from the base on. The largest scale mask, 4095, becomes 40000 +
// 4095 = 44095 and so stays clear of the beat block at 50000.
bool isInBlock (int itemId, int base)
{
    constexpr int blockSize = 10000;
    return itemId >= base && itemId < base + blockSize;
}

void addSubMenu (juce::PopupMenu& menu, const juce::String& title, const juce::PopupMenu& subMenu, Icon icon)
{
    menu.addSubMenu (title, subMenu, true, copyIcon (icon));
}

/** The learner numbers its mappings from 3 upwards, which would run into this menu's own ids. */
juce::PopupMenu getLearnMenu (const MidiParam& param)
{
    auto menu = param.getMidiLearnMenu();

    // Edits the items of this copy in place. Id 0 is kept, as it belongs to entries that return no
    // choice, such as separators.
    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        if (auto& id = iterator.getItem().itemID; id != 0 && id != Id::learn && id != Id::clearMappings)
            id = Id::mapping;

    return menu;
}

juce::PopupMenu getKeyMenu (int currentKey)
{
    juce::PopupMenu menu;

    for (int key = 0; key < numKeys; ++key)
        menu.addColouredItem (Id::keyBase + key, keyNames[static_cast<size_t> (key)],
                              juce::Colours::lightblue.withRotatedHue (0.02f * static_cast<float> (key)), true,
                              key == currentKey);

    return menu;
}

void addQuantisationItems (juce::PopupMenu& menu, const ParameterValueObject& value)
{
    const auto beat = value.getQProps (QuantizeType::beat);
    const auto pitch = value.getQProps (QuantizeType::pitch);

    // With both kinds active each title has to name its kind; a single one is just "Quantization".
    if (beat.active)
        addSubMenu (menu, pitch.active ? "Beat Quantization" : "Quantization",
                    Q_Functions::getMenu (value.getBeatQuant(), false), Icon::gridIcon);

    if (pitch.active)
        addSubMenu (menu, beat.active ? "Pitch Quantization" : "Quantization",
                    Q_Functions::getMenu (value.getPitchQuant(), true), Icon::gridIcon);

    if (pitch.active && pitch.keySelectable)
        menu.addSubMenu ("Base Key", getKeyMenu (pitch.key));
}

void addParameterItems (juce::PopupMenu& menu, const MidiParam& param)
{
    addSubMenu (menu, "Midi Learn", getLearnMenu (param), Icon::midiKeysIcon);
    addQuantisationItems (menu, *param.getParam());
    CustomMenuItem::addTo (menu, Id::modMixer, Icon::mixModsIcon, "Mix Mods", "Mods");

    // Both entries share one id and one action; only the wording and the look differ.
    if (param.getName().equalsIgnoreCase ("Crossfade"))
        menu.addItem (Id::invert, "Hamster Style (inverted)", true, param.isInverted());
    else
        CustomMenuItem::addTo (menu, Id::invert, Icon::invertIcon, "Invert", "Invert", param.isInverted());
}

void addAdminItems (juce::PopupMenu& menu, const MidiParam& param)
{
    const auto bracketed = [] (const MidiParam::Range& range)
    { return "[" + juce::String (range.start) + " " + juce::String (range.end) + "]"; };
    // The six lines take the ids 1111 to 1116, which no callback branch matches, so clicking one
    // leaves the parameter as it is.
    auto itemId = static_cast<int> (Id::adminInfo);

    for (const auto& line :
         { param.getName() + "(" + (param.getId().isValid() ? param.getId().toString() : "invalid") + ")",
           "range: " + bracketed (param.getCurrentRange()) + " / " + bracketed (param.getMaxRange()),
           "units: " + param.getUnits(), "skew: " + juce::String (param.getMaxRange().skew),
           "val: " + juce::String (param.getParamValue()) + " Prop: " + juce::String (param.getValue()),
           "enabled: " + juce::String (param.isEnabled() ? 1 : 0) })
        menu.addItem (itemId++, line);

    menu.addSeparator();
}

// Gives null when there is no source or when it lies outside a frame.
InternalPlugin* findProcessorAround (const juce::Component* source)
{
    const auto* frame = source != nullptr ? AP_Layout::findAround (*source) : nullptr;
    return frame != nullptr ? &frame->getProcessor() : nullptr;
}

/** `place` gives the mixer's top-left corner for its width. */
void showModMixer (const MidiParam& param, const juce::Component* source,
                   const std::function<juce::Point<int> (int)>& place)
{
    auto* processor = findProcessorAround (source);
    const auto index = processor != nullptr ? processor->indexOfParam (&param) : -1;

    // Also covers a missing processor, for which the index is set to -1; no mixer opens then.
    if (index < 0)
        return;

    // The mixer is built first because its width is needed for the position, and the position is
    // worked out before std::move gives the mixer away.
    auto mixer = createModMixer (*processor, index);
    const auto topLeft = place (mixer->getWidth()).translated (0, 2);
    FloatingWindows::showTemporary (std::move (mixer), topLeft, *processor);
}
} // namespace

juce::PopupMenu Q_Functions::getMenu (int current, bool pitch)
{
    juce::PopupMenu menu;

    // The callback subtracts the base again, so major travels as 40000 + 2741 = 42741. A current
    // value that is not in the table leaves nothing ticked; a negative beat counts as 0.
    if (pitch)
        for (const auto& scale : scales)
            menu.addItem (Id::scaleBase + scale.value, scale.name, true, scale.value == current);
    else
        for (const auto& kind : beatKinds)
            menu.addItem (Id::beatBase + kind.value, kind.name, true, kind.value == std::max (0, current));

    return menu;
}

juce::PopupMenu getMidiParamMenu (MidiParam* param)
{
    juce::PopupMenu menu;

    if (param != nullptr)
        addParameterItems (menu, *param);

    return menu;
}

void midiParamMenuCallback (int itemId, MidiParam* param, juce::Component* source)
{
    if (param == nullptr)
        return;

    // A dismissed menu returns 0, which matches none of these branches.
    if (itemId == Id::clearMappings)
        param->clearMap();
    else if (itemId == Id::learn)
        param->mapNextMidi();
    else if (isInBlock (itemId, Id::beatBase))
        param->setBeatQuant (static_cast<BeatQuantizations::Beat> (itemId - Id::beatBase));
    else if (isInBlock (itemId, Id::scaleBase))
        param->setPitchQuant (static_cast<MusicalScales::Scale> (itemId - Id::scaleBase));
    else if (isInBlock (itemId, Id::keyBase))
        param->setQKey ((itemId - Id::keyBase) % numKeys);
    else if (itemId == Id::invert)
        param->setInverted (! param->isInverted());
    else if (itemId == Id::modMixer)
        showModMixer (*param, source, [] (int) { return juce::Desktop::getMousePosition(); });
}

void showMidiParamMenu (MidiParam& param, juce::Component& source)
{
    getMidiParamMenu (&param).showMenuAsync (contextMenuOptionsFor (source),
                                             [weakParam = juce::WeakReference<MidiParam> (&param),
                                              weakSource = juce::Component::SafePointer (&source)] (int result)
                                             {
                                                 // The choice arrives after showMidiParamMenu has
                                                 // returned, when either object may be gone. The
                                                 // source is tested here; a lost parameter is passed
                                                 // on as null and stops in the callback.
                                                 if (weakSource != nullptr)
                                                     midiParamMenuCallback (result, weakParam,
                                                                            weakSource.getComponent());
                                             });
}

juce::PopupMenu getSliderMenu (QM_Slider& slider)
{
    juce::PopupMenu menu;
    auto* param = slider.getMidiParam();

    if (param == nullptr)
        return menu;

    if (juce::SharedResourcePointer<MySharedData>()->isUserAdmin())
        addAdminItems (menu, *param);

    addParameterItems (menu, *param);

    // These items need ids from linkBase on, since myMenuCallback looks up only that block through
    // getParamForMenuResult.
    if (const auto others = slider.getParamMenu (param); others.getNumItems() > 0)
        addSubMenu (menu, "Parameter", others, Icon::gearIcon);

    return menu;
}

// Takes the choices that need the slider itself and leaves the others to midiParamMenuCallback.
// The mixer must be caught here, because that function would open it at the mouse position instead
// of below the slider.
void myMenuCallback (int itemId, QM_Slider* slider)
{
    auto* param = slider != nullptr ? slider->getMidiParam() : nullptr;

    if (param == nullptr || itemId <= 0)
        return;

    if (itemId == Id::editor)
    {
        Screen::show (std::make_unique<ParameterEditor> (*param), "Parameter", findProcessorAround (slider));
    }
    else if (itemId == Id::modMixer)
    {
        // Centres the mixer under the slider: with the centre at x = 200, a mixer 120 wide starts
        // at 140. showModMixer adds a gap of 2 pixels.
        const auto area = slider->getScreenBounds();
        showModMixer (*param, slider,
                      [area] (int width) { return juce::Point (area.getCentreX() - width / 2, area.getBottom()); });
    }
    else if (isInBlock (itemId, Id::linkBase))
    {
        if (auto* other = slider->getParamForMenuResult (itemId))
            param->linkToParam (other, ! param->getName().startsWith ("Mod"));
    }
    else
    {
        midiParamMenuCallback (itemId, param, slider);
    }

    // Runs after whichever branch was taken, so that the slider picks up changes such as inversion
    // or a new link.
    slider->refreshUI();
}

juce::PopupMenu getValueListMenu (const MidiParam& param)
{
    juce::PopupMenu menu;
    // Starts at 1 because 0 is the result of a dismissed menu.
    int itemId = 1;

    for (const auto& text : param.getValueLabels())
        menu.addItem (itemId++, text);

    return menu;
}

void enumMenuCallback (int itemId, QM_Slider* slider)
{
    auto* param = slider != nullptr ? slider->getMidiParam() : nullptr;
    const auto index = itemId - 1;

    // A dismissed menu gives index -1 and is refused here, as is an id beyond the current labels.
    if (param == nullptr || ! juce::isPositiveAndBelow (index, param->getValueLabels().size()))
        return;

    const auto& labels = param->getValueLabels();
    // Spreads the labels evenly over 0 to 1: the third of five gives 2 / 4 = 0.5. For a single
    // label the divisor is held at 1, so the result is 0 and not a division by zero.
    const auto position = static_cast<float> (index) / static_cast<float> (std::max (1, labels.size() - 1));

    // Without shown labels the place in the list decides. Otherwise the label's text is itself the
    // value: "1/8" gives 0.125 and "20" gives 20, while text that does not begin with a number
    // reads as 0.
    if (! param->getShowLabels())
        slider->setShownValue (param->convertFrom0to1 (position));
    else if (labels[index].startsWith ("1/"))
        slider->setShownValue (1.0f / labels[index].substring (2).getFloatValue());
    else
        slider->setShownValue (labels[index].getFloatValue());
}
} // namespace spinroll
