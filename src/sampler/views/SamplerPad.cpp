/*
 * Turns presses and drops on a pad into launches, loads and menus of a sample player, and paints
 * that player's state. A press in the top left holds the launch parameter on through a gesture,
 * and releaseLaunch ends it on mouse up or when the pad is destroyed. The level outline is kept in
 * levelPath between paints: a change message or a resize clears it, and paintLevels rebuilds it
 * when it is needed. The player is held weakly, so the event handlers and paint test it first, and
 * the private helpers they call then use it without a test.
 */
#include "sampler/views/SamplerPad.h"

#include "effects_host/EffectsHost.h"
#include "sampler/views/ClipDrops.h"
#include "turntable/MeterPhase.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"
#include "ui/widgets/ParameterMenu.h"

namespace spinroll
{
namespace
{
// Where in the coming block a press and its release land. A value ends on its latest point, so a release timed
// before its press in one block would leave the launch held on.
constexpr double pressTime = 1.0, releaseTime = 2.0;
} // namespace

SamplerPad::SamplerPad (SamplePlayer& playerToShow) : player (&playerToShow)
{
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    player->addChangeListener (this);
}

SamplerPad::~SamplerPad()
{
    // A pad can be destroyed while the mouse is still down, and then no mouse up arrives to switch
    // the launch off.
    releaseLaunch();

    if (player != nullptr)
        player->removeChangeListener (this);
}

void SamplerPad::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // An idle player's outline is not rebuilt by paint alone, so without this the pad would go on
    // showing the old clip.
    levelPath.clear();
    repaint();
}

bool SamplerPad::isInLaunchArea (juce::Point<int> point) const noexcept
{
    // Scaling moves the right and bottom edges, and withLeft and withTop leave those edges where
    // they are. A pad of 100 by 100 takes points from 1 up to, but not including, 55 on both axes.
    constexpr float share = 0.55f;
    return (getLocalBounds().toFloat() * share).withLeft (1.0f).withTop (1.0f).contains (point.toFloat());
}

void SamplerPad::mouseDown (const juce::MouseEvent& event)
{
    if (player == nullptr)
        return;

    // This comes before the launch test, so a menu click in the launch area neither launches the
    // player nor focuses it.
    if (event.mods.isPopupMenu())
        return showMenu (buildContextMenu());

    if (isInLaunchArea (event.getPosition()))
    {
        // An empty player still launches if it is armed to record. Otherwise there is nothing to
        // launch, and the press offers the load menu instead.
        if (player->isLoaded() || player->armToRec)
        {
            // The gesture must take the parameter before the value goes out, since releaseLaunch
            // finds the parameter to switch off through the gesture.
            launchGesture.begin (&player->param (PlayerParam::launch));
            player->param (PlayerParam::launch).updateValue (1.0f, true, pressTime);
        }
        else
        {
            showMenu (player->getLoadMenu());
        }
    }

    player->focus();
}

void SamplerPad::releaseLaunch()
{
    // The null test covers a mouse up with no launch behind it, such as one after a press outside
    // the launch area. The parameter is read before end() is called on the gesture.
    if (auto* launch = launchGesture.getParam())
        launch->updateValue (0.0f, true, releaseTime);

    launchGesture.end();
}

void SamplerPad::mouseDrag (const juce::MouseEvent& event)
{
    constexpr int dragOutPixels = 100;

    if (player != nullptr)
        dragClipOutIfFar (*player, *this, event, dragOutPixels);
}

juce::PopupMenu SamplerPad::buildContextMenu() const
{
    const auto& launch = player->param (PlayerParam::launch);
    juce::PopupMenu menu;
    menu.addSubMenu ("Load", player->getLoadMenu(), true, copyIcon (Icon::folderIcon));
    menu.addSubMenu ("Midi Learn", launch.getMidiLearnMenu(), true, copyIcon (Icon::midiKeysIcon));

    if (player->shared->isUserAdmin())
    {
        // The four lines take the ids from adminInfo to adminInfo + 3. They can be chosen like
        // other items, so their ids also reach both callbacks in showMenu and must not clash with
        // the ids used there.
        int itemId = ParameterMenuId::adminInfo;
        menu.addSeparator();

        for (const auto& text : { launch.getId().toString(), "min: " + juce::String (launch.getCurrentRange().start),
                                  "max: " + juce::String (launch.getCurrentRange().end),
                                  "units: " + launch.getUnits() + " " + launch.getLabelPrefix() })
            menu.addColouredItem (itemId++, text, juce::Colours::orange);

        menu.addSeparator();
    }

    return menu;
}

void SamplerPad::showMenu (juce::PopupMenu menu)
{
    // The menu returns at once and answers later, when the pad may be gone. The callback therefore
    // captures a copy of the weak reference and not the pad itself.
    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [target = player] (int itemId)
                        {
                            if (target == nullptr)
                                return;

                            // Both callbacks get the same id, whichever submenu it came from, so
                            // the MIDI and load menus need separate id ranges. A dismissed menu
                            // reports 0, which is passed on too.
                            target->param (PlayerParam::launch).midiMenuCallback (itemId);
                            target->loadMenuCallback (itemId);
                        });
}

void SamplerPad::setDragHover (bool isHovering)
{
    dragIsHovering = isHovering;
    setMouseCursor (isHovering ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void SamplerPad::itemDropped (const SourceDetails& details)
{
    // JUCE may send no drag exit after a drop, so the hover look has to be cleared here, even if
    // the player is gone.
    setDragHover (false);

    if (player == nullptr)
        return;

    const auto description = details.description.toString();

    // The lookup gives null unless the text identifies a known plug-in, and other text is then
    // treated as a clip description.
    if (auto plugin = player->shared->getKnownPlugins().getTypeForIdentifierString (description))
        player->getEffectsHost()->loadEffect (std::move (plugin));
    else
        loadDescribedClip (*player, description);
}

void SamplerPad::filesDropped (const juce::StringArray& files, int, int)
{
    setDragHover (false);

    if (player != nullptr)
        player->loadAudio (juce::File (files[0]));
}

//==============================================================================
juce::Colour SamplerPad::getBaseColour() const
{
    const auto accent = findColour (Palette::accent);

    // The mixes apply in this order, so focus has the last word. With a drag over a focused pad,
    // 0.4 of the state colour is left after the hover and a quarter of that after the focus, about
    // a tenth in all.
    return player->getStateColour()
        .interpolatedWith (findColour (Palette::panelLight), 0.33f)
        .withMultipliedBrightness (isMouseOver() ? 1.3f : 1.0f)
        .interpolatedWith (accent, dragIsHovering ? 0.6f : 0.0f)
        .interpolatedWith (accent, player->isFocused() ? 0.75f : 0.0f);
}

void SamplerPad::paint (juce::Graphics& g)
{
    if (player == nullptr)
        return;

    refreshColors();
    const auto area = getLocalBounds().toFloat();
    const auto colour = getBaseColour();
    g.setGradientFill ({ colour, area.getCentre(), colour.withMultipliedBrightness (1.5f).withRotatedHue (0.1f),
                         area.getBottomRight(), true });
    g.drawRoundedRectangle (area.reduced (1.0f), 4.0f, 1.5f);

    // A download that has made no progress yet still shows the levels and icon, since its ring
    // would be empty.
    if (player->isDownloading() && player->getDownloadProgress() > 0.0f)
    {
        paintDownload (g, colour);
    }
    else
    {
        paintLevels (g);
        paintStateIcon (g, colour);
    }

    // A missing "asset" child gives an invalid tree that has no properties, so such a clip is
    // marked as well.
    if (player->shared->isUserAdmin() && player->isLoaded()
        && ! player->getCurrentMetadata().getChildWithName ("asset").hasProperty ("id"))
    {
        g.setColour (juce::Colours::red);
        g.setFont (15.0f);
        g.drawText ("!", getWidth() - 20, 5, 15, 15, juce::Justification::centred);
    }

    paintShine (g, this);
}

void SamplerPad::paintDownload (juce::Graphics& g, juce::Colour colour) const
{
    const auto progress = player->getDownloadProgress();
    juce::Path ring;
    // The angle runs clockwise from the top, so a progress of 0.25 ends at three o'clock. The hole
    // takes up 0.75 of the radius.
    ring.addPieSegment (getLocalBounds().reduced (getWidth() / 6).toFloat(), 0.0f,
                        progress * juce::MathConstants<float>::twoPi, 0.75f);
    g.setColour (colour.withRotatedHue (0.1f + 0.2f * progress));
    g.fillPath (ring);
}

void SamplerPad::paintLevels (juce::Graphics& g)
{
    if (! player->hasSamples())
        return levelPath.clear();

    // While playing or recording, the view moves with the clip and is rebuilt at each paint.
    // Otherwise the stored outline serves until it is cleared.
    if (player->isPlaying() || player->isRecording() || levelPath.isEmpty())
        build_wave_path();

    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto edge = centre.withX ((float) getWidth());
    const auto body =
        findColour (Palette::panelLight)
            .brighter (player->isFocused() ? 0.4f : 0.0f)
            .interpolatedWith (juce::Colours::red, player->isRecording() || player->isStacking() ? 0.9f : 0.0f);

    g.setGradientFill ({ body.withMultipliedBrightness (1.0f + 0.5f * player->outNode.getOutputLevel (-1)), centre,
                         body.withAlpha (0.15f), edge, true });
    g.fillPath (levelPath);

    const auto rim = body.withMultipliedBrightness (1.5f).withRotatedHue (0.1f).withMultipliedSaturation (1.3f);
    g.setGradientFill ({ rim, centre, rim.withAlpha (0.05f), edge, true });
    g.strokePath (levelPath, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void SamplerPad::build_wave_path()
{
    constexpr float bottomDb = -60.0f;
    const auto width = std::max (1, getWidth());
    const double length = player->getClipLength(), beat = player->shared->getMeasureLengthSamples() / 4;
    // A position past the end of the clip is shown as the start.
    const auto head = player->getPlayPosition() > length ? 0.0 : player->getPlayPosition();
    const auto wraps = player->getPlayMode() == SamplePlayer::PlayMode::Loop;

    // The levels stand on a line at three quarters of the height, and are mirrored below it at half their size.
    const auto quarter = (float) getHeight() / 4.0f;
    juce::Path levels;
    levels.startNewSubPath ((float) width, 0.0f);

    for (int x = width; x >= 0; x -= 2)
    {
        // The middle of the pad is the play position, with half a beat on either side: x = 0 reads
        // head - beat / 2, and x = width reads head + beat / 2. In loop mode a position outside
        // the clip wraps round to its other end.
        const auto position = head + beat * ((double) x / width - 0.5);
        const auto level = player->getCachedRMS ((int) (wraps ? wrapPosition (position, length) : position),
                                                 std::max (1, (int) beat / width), -1);
        // Silence maps to 0 and full scale to 1, with anything louder held at 1. A gain of 0.1 is
        // -20 dB, which gives 1 - 20 / 60, or about 0.67.
        levels.lineTo ((float) x, std::min (1.0f, 1.0f - juce::Decibels::gainToDecibels (level, bottomDb) / bottomDb));
    }

    levels.lineTo (0.0f, 0.0f);
    levelPath.clear();

    // The negative scale points upwards. On a pad 100 high the line lies at 75, and a full level
    // reaches up to 50 and down to 87.5.
    for (const auto scale : { -quarter, quarter / 2.0f })
        levelPath.addPath (levels, juce::AffineTransform::scale (1.0f, scale).translated (0.0f, 3.0f * quarter));
}

void SamplerPad::paintStateIcon (juce::Graphics& g, juce::Colour colour) const
{
    if (isMouseOver() && isInLaunchArea (getMouseXYRelative()))
        colour = colour.withMultipliedBrightness (1.6f).withMultipliedSaturation (1.6f).withRotatedHue (0.05f);

    juce::DrawablePath icon;
    icon.setPath (player->getStatePath());
    icon.setStrokeThickness (4.0f);
    icon.setStrokeFill (colour.withMultipliedBrightness (1.5f));
    icon.setFill (colour.withMultipliedBrightness (0.6f));
    // On a pad of 100 by 100 the icon fills 4 to 44 on both axes, inside the launch area.
    icon.drawWithin (g, juce::Rectangle (4, 4, 4 * getWidth() / 10, 4 * getHeight() / 10).toFloat(),
                     juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Defined here so that the player's own header need not include the pad's, which already includes
// the player's. The caller owns the new pad.
std::unique_ptr<juce::Component> SamplePlayer::getPad()
{
    return std::make_unique<SamplerPad> (*this);
}
} // namespace spinroll
