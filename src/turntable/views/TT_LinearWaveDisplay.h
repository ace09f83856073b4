#pragma once

#include "turntable/MouseScratcher.h"
#include "turntable/views/MiniView.h"
#include "ui/style/PictureOverlay.h"
#include "ui/style/SyncRepaintComponent.h"

#include <span>

namespace spinroll
{
/** The deck's main view: the sound around the play head over a scrolling measure grid, mirrored about its middle.
    A drag scratches, a dropped folder joins the library and a dropped web link is downloaded.
*/
class TT_LinearWaveDisplay : public SyncRepaintComponent,
                             public juce::DragAndDropTarget,
                             public juce::FileDragAndDropTarget,
                             public juce::TooltipClient
{
public:
    explicit TT_LinearWaveDisplay (Turntable&);

    /** Shows or hides the switcher of pads, effects and cues in the lower left corner. */
    void setMiniViewVisible (bool shouldBeVisible) { miniView.setVisible (shouldBeVisible); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::String getTooltip() override { return "Turntables \nControllable with vinyl, midi, or mouse"; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails& details) override { setDragHover (isInterestedInDragSource (details)); }
    void itemDragExit (const SourceDetails&) override { setDragHover (false); }
    void itemDropped (const SourceDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray&, int x, int y) override;

private:
    static constexpr float zoom = 6.0f;   ///< the number of measures shown
    static constexpr int borderWidth = 4; ///< the focus outline's and a hovering drag's

    /** The shine and, where nothing lies over the deck, the window's glow, as drawn over the picture. */
    struct Overlays
    {
        juce::Image shine, glow; ///< what it was made from
        juce::Point<int> origin; ///< the picture's top left corner in the glow
        juce::RectangleList<int> glowArea;
        PictureOverlay both;
    };

    bool isWide() const noexcept { return getWidth() > getHeight(); }
    juce::Rectangle<int> getHalfArea() const noexcept;
    void describeFrame (FrameContent&);

    /** Blends the overlays into the picture, drawn at this scale, while the editor paints its glow; says whether it
       did. The editor then leaves its glow out where it went in. */
    bool blendOverlays (float scale);
    void setDragHover (bool isHovering);
    void buildMetersGraphic (juce::Graphics&, juce::Rectangle<float> area) const;
    void buildWaveGraphic (juce::Graphics&, juce::Rectangle<float> area, std::span<const float> levels) const;
    void paintSpeedBar (juce::Graphics&, juce::Rectangle<float> area) const;
    void paintSlicerWindow (juce::Graphics&, juce::Rectangle<float> area) const;

    Turntable& deck;
    MouseScratcher scratcher;
    MiniView upperMiniView, miniView;
    juce::Image picture; ///< in the display's pixels
    Overlays overlays;
    bool dragIsHovering = false;
};
} // namespace spinroll
