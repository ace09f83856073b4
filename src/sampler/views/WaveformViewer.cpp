/*
 * Handles the input, layout and player changes of a waveform view; painting reads the state left
 * behind here. A change message from the player or the navigator leads to refreshUI, which takes
 * over the visible window, lays out the children and empties the cached outline, so that the next
 * paint builds it again. A press starts playback and marks the hold, drags store a target
 * position, and the timer steers the player towards it until endScrub ends the hold. The player is
 * held weakly and can become null between two messages, so it is tested before use. The navigator
 * exists once a player has been set.
 */
#include "sampler/views/WaveformViewer.h"

#include "sampler/views/ClipDrops.h"
#include "ui/style/Icons.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
// Ten ticks of 10 ms make 100 ms, so the outline is rebuilt at most about ten times a second while
// the clip is being written, though scrubbing is steered on each tick.
constexpr int tickMs = 10, ticksPerRebuild = 10;
constexpr int dragOutPixels = 200;
constexpr const char* fileTreeDescription = "File Tree";

/** One item per property of a tree, each its name and value. */
void addProperties (juce::PopupMenu& menu, const juce::ValueTree& tree)
{
    // Item ids start at 1 because a popup menu reserves 0 for being dismissed without a choice.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        menu.addItem (i + 1, tree.getPropertyName (i) + ": " + tree[tree.getPropertyName (i)].toString());
}

/** A read-only listing of a tree, for administrators: a sub-menu of properties per child, then its own properties. */
juce::PopupMenu describeTree (const juce::ValueTree& tree)
{
    juce::PopupMenu menu;

    for (const auto& child : tree)
    {
        juce::PopupMenu childMenu;
        addProperties (childMenu, child);
        menu.addSubMenu (child.getType().toString(), childMenu);
    }

    if (tree.getNumChildren() > 0)
        menu.addSeparator();

    addProperties (menu, tree);
    return menu;
}
} // namespace

// The markers must exist before setCueClick, selectMarker and setSamplePlayer run, since all three
// loop over them. A null player is ignored by setSamplePlayer, which leaves the navigator null as
// well until a real player arrives.
WaveformViewer::WaveformViewer (SamplePlayer* playerToShow)
{
    setName ("WaveformViewer");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    for (int cue = 0; cue < SamplePlayer::numCues; ++cue)
        addChildComponent (markers.add (std::make_unique<PositionIndicator> (cue)));

    setCueClick ([this] (int cue) { selectMarker (cue); });
    selectMarker (0);
    setUpButtons();
    setSamplePlayer (playerToShow);
    startTimer (tickMs);
    setFrameContent ([this] (FrameContent& frame) { describeFrame (frame); });
}

WaveformViewer::~WaveformViewer()
{
    // Ends a hold that is still going on, so that the player, which may live on, is not left with
    // a held mouse or a scrubbed frequency.
    endScrub();

    if (player != nullptr)
        player->removeChangeListener (this);
}

void WaveformViewer::setUpButtons()
{
    using Edge = juce::Button::ConnectedEdgeFlags;

    setButtonIcons (loadButton, Icon::folderIcon, Icon::crossIcon);
    loadButton.setTooltip ("Load\nLoad a sample, or manage the library");
    loadButton.setWantsKeyboardFocus (false);
    loadButton.setConnectedEdges (Edge::ConnectedOnLeft | Edge::ConnectedOnRight | Edge::ConnectedOnTop
                                  | Edge::ConnectedOnBottom);
    loadButton.setColour (juce::TextButton::buttonColourId, findColour (Palette::background));
    loadButton.setColour (juce::TextButton::buttonOnColourId, findColour (Palette::background));
    loadButton.setColour (Palette::text, juce::Colours::red);
    loadButton.onClick = [this] { loadButtonClicked(); };
    addAndMakeVisible (loadButton);

    purchaseButton.setImages (findIcon (Icon::lockIcon), findIcon (Icon::dollarIcon));
    purchaseButton.setTooltip ("Purchase Audio");
    purchaseButton.setConnectedEdges (Edge::ConnectedOnLeft | Edge::ConnectedOnRight);
    purchaseButton.setColour (juce::TextButton::buttonColourId, findColour (Palette::panel));
    purchaseButton.onClick = [this]
    {
        if (player != nullptr)
            player->purchaseCurrentClip();
    };
    addChildComponent (purchaseButton);

    refreshButton.setColour (Palette::panelLight, juce::Colours::red);
    refreshButton.onClick = [this]
    {
        if (player != nullptr)
            player->refreshAssetMeta (true);
    };
    addChildComponent (refreshButton);
}

// Moves the view to another player. Passing the current player again changes nothing, so its
// navigator and window are kept.
void WaveformViewer::setSamplePlayer (SamplePlayer* newPlayer)
{
    if (newPlayer == nullptr || newPlayer == player)
        return;

    // Must come before player is reassigned: the hold belongs to the old player, and that is the
    // one whose frequency has to be put back.
    endScrub();

    if (player != nullptr)
        player->removeChangeListener (this);

    player = newPlayer;
    player->addChangeListener (this);

    for (auto* marker : markers)
        marker->setSamplePlayer (newPlayer);

    // Replacing the navigator deletes the old one, which takes itself out of this component as it
    // goes. The new one reports through the same listener callback as the player, so moving its
    // window also ends in refreshUI.
    navigator = std::make_unique<WaveNavigator> (*newPlayer);
    navigator->addChangeListener (this);
    addChildComponent (*navigator);
    refreshUI();
}

void WaveformViewer::refreshUI()
{
    if (player == nullptr)
        return;

    // Only tracks can be viewed in part, through the navigator. Other clips get a default window.
    window = player->isTrack() ? navigator->getWindow() : ClipWindow();

    if (player->isTrack())
        navigator->setFile (player->getClip().getFile());

    // Sends no notification, as this only mirrors the player's state and must not act like a
    // click.
    loadButton.setToggleState (player->isLoaded(), juce::dontSendNotification);
    // Called directly because a changed clip or window needs a new layout even when the size is
    // the same, which setBounds would not report. It also empties the outline.
    resized();
    repaint();
}

void WaveformViewer::resized()
{
    if (player == nullptr)
        return;

    const auto width = getWidth(), height = getHeight();
    const auto hasRoom = height > tallestCompact;
    // At a height of 100 the side is 25. An empty player then shows the button from y 25 to 50,
    // just above the middle, while a loaded one has it as an 18 pixel square in the top right
    // corner. The navigator takes the lowest quarter, from y 75.
    const auto side = std::max (height / 4, 15);

    loadButton.setVisible (hasRoom);
    loadButton.setBounds (player->isLoaded() ? juce::Rectangle (width - 20, 2, 18, 18)
                                             : juce::Rectangle (width / 2 - side / 2, height / 2 - side, side, side));
    navigator->setVisible (hasRoom && player->isTrack());
    navigator->setBounds (1, 3 * height / 4, std::max (0, width - 2), height / 4);

    for (auto* marker : markers)
    {
        if (hasRoom)
            marker->checkLocation (window);
        else
            marker->setVisible (false);
    }

    // An empty outline is the sign that it must be built again, and both the size and the window
    // may have changed.
    outline.clear();
}

void WaveformViewer::setCueClick (const std::function<void (int)>& action)
{
    // Each marker keeps its own copy of the action along with its cue number. The constructor's
    // default action, which selects the marker, is therefore lost when another is set.
    for (int cue = 0; cue < markers.size(); ++cue)
        markers[cue]->onClick = [action, cue] { action (cue); };
}

void WaveformViewer::selectMarker (int cue)
{
    for (int i = 0; i < markers.size(); ++i)
        markers[i]->setSelected (i == cue);
}

// The button has two roles: with a clip loaded it clears the player, otherwise it opens the load
// menu.
void WaveformViewer::loadButtonClicked()
{
    if (player == nullptr)
        return;

    if (player->isLoaded())
        return player->clear();

    player->getLoadMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (loadButton),
                                         [target = player] (int itemId)
                                         {
                                             if (target != nullptr)
                                                 target->loadMenuCallback (itemId);
                                         });
}

void WaveformViewer::timerCallback()
{
    // Not isShowing(): under X11 that asks the server whether the window is minimised, and waits for the answer.
    if (player == nullptr || ! isVisible())
        return;

    // Counts 0 to 9 and round again, so the test for 0 below holds on every tenth tick.
    ticksSinceRebuild = (ticksSinceRebuild + 1) % ticksPerRebuild;

    if (ticksSinceRebuild == 0 && (player->isRecording() || player->isStacking()))
        outline.clear();

    if (scrubTarget.has_value())
        player->adjustFreqToGetTo (*scrubTarget);
}

//==============================================================================
int WaveformViewer::getPositionAt (int x) const noexcept
{
    // Clamped, so a drag beyond either edge stays within 0 and the clip length. With 48000
    // samples, a fraction of 0.25 gives 12000. The product is taken in double because a float
    // holds whole numbers exactly only up to 16777216. The caller must have checked that there is
    // a player.
    return (int) ((double) player->getClipLength() * juce::jlimit (0.0f, 1.0f, getFractionAt (x)));
}

void WaveformViewer::mouseDown (const juce::MouseEvent& event)
{
    if (player != nullptr && event.mods.isPopupMenu() && player->shared->isUserAdmin())
        describeTree (player->getCurrentMetadata())
            .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));

    if (! hasClip())
        return;

    // isHeld records that the press began on a clip; drags and releases without it are ignored.
    player->setMouseHeld (isHeld = true);
    player->play (getPositionAt (event.x), 1.0f, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    player->focus();
}

void WaveformViewer::mouseDrag (const juce::MouseEvent& event)
{
    if (! isHeld || ! hasClip())
        return;

    dragClipOutIfFar (*player, *this, event, dragOutPixels);
    // Only the target is stored here. The timer does the steering, so the player keeps moving
    // towards it even while the mouse rests.
    scrubTarget = getPositionAt (event.x);

    // A player that has stopped during the hold is started again at the target.
    if (! player->isPlaying())
        player->play (*scrubTarget, 1.0f, false);
}

void WaveformViewer::mouseUp (const juce::MouseEvent& event)
{
    // Read before endScrub, which resets the flag.
    const auto wasHeld = isHeld;
    endScrub();

    if (wasHeld && hasClip() && ! player->isPlaying())
    {
        player->play (getPositionAt (event.x), 1.0f, false);
        player->releaseSample();
    }
}

// Can be called at any time and more than once: the exchange lets only the first call after a
// press touch the player. The freq parameter goes back to 1, whatever the scrub left it at.
void WaveformViewer::endScrub()
{
    scrubTarget.reset();

    if (std::exchange (isHeld, false) && player != nullptr)
    {
        player->param (PlayerParam::freq).setParamValue (1.0f);
        player->setMouseHeld (false);
    }
}

void WaveformViewer::mouseExit (const juce::MouseEvent&)
{
    // This also takes away the pointing hand that a press has set.
    setDragHover (false);
}

//==============================================================================
void WaveformViewer::setDragHover (bool isHovering)
{
    dragIsHovering = isHovering;
    setMouseCursor (isHovering ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

bool WaveformViewer::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return description == fileTreeDescription || description == "Sample" || description == "drum"
           || describesClip (description);
}

void WaveformViewer::itemDropped (const SourceDetails& details)
{
    // Comes first, so that the hover mark goes even when nothing can be loaded.
    setDragHover (false);

    if (player == nullptr)
        return;

    const auto description = details.description.toString();

    if (description != fileTreeDescription)
        loadDescribedClip (*player, description);
    else if (const auto* tree = dynamic_cast<juce::FileTreeComponent*> (details.sourceComponent.get()))
        player->loadAudio (tree->getSelectedFile (0));
}

void WaveformViewer::filesDropped (const juce::StringArray& files, int, int)
{
    setDragHover (false);

    // Only the first of several files is loaded.
    if (player != nullptr)
        player->loadAudio (juce::File (files[0]));
}
} // namespace spinroll
