/*
 * Builds the icons as vector drawables and hands them to the views. drawIcons() runs an
 * IconPainter over an icon set: its family methods put together a Shape in expressions and pass it
 * to set(), which writes path, stroke and fill into the slot that the icon's enum value indexes.
 * Shapes are drawn in small coordinates of their own, with y growing downwards, and are fitted to
 * their place when drawn. The functions at the end look icons up in the default style sheet and
 * have to cope with there being none.
 */
#include "ui/style/Icons.h"

#include "support/JuceCompat.h"
#include "ui/style/StyleSheet.h"

namespace spinroll
{
namespace
{
namespace Colours = juce::Colours;
using Point = juce::Point<float>;
using Area = juce::Rectangle<float>;
using Transform = juce::AffineTransform;

constexpr auto pi = juce::MathConstants<float>::pi;

/** A path that is drawn in one expression. Angles run clockwise from twelve o'clock. */
class Shape
{
public:
    const juce::Path& getPath() const noexcept { return path; }

    // The builder methods return the shape itself, so a chain that starts from a temporary Shape()
    // has to be stored by value, as with auto: a reference to it would dangle once the statement
    // ends.
    Shape& moveTo (Point point)
    {
        path.startNewSubPath (point);
        return *this;
    }

    Shape& lineTo (Point point)
    {
        path.lineTo (point);
        return *this;
    }

    Shape& curveTo (Point first, Point second, Point end)
    {
        path.cubicTo (first, second, end);
        return *this;
    }

    Shape& close()
    {
        path.closeSubPath();
        return *this;
    }

    // Two numbers in braces make an area of that size at the origin, four give its position first:
    // box ({ 16, 16 }) spans 0 to 16, while box ({ 5, 5, 10, 10 }) spans 5 to 15 both ways.
    Shape& box (Area area)
    {
        path.addRectangle (area);
        return *this;
    }

    Shape& roundedBox (Area area, float corner)
    {
        path.addRoundedRectangle (area, corner);
        return *this;
    }

    Shape& ellipse (Area area)
    {
        path.addEllipse (area);
        return *this;
    }

    // Takes the top left corner of the surrounding square, not the centre as star() does: circle
    // ({ 4, 4 }, 8) is centred on { 8, 8 }, and so lies in the middle of circle ({}, 16).
    Shape& circle (Point topLeft, float diameter) { return ellipse ({ topLeft.x, topLeft.y, diameter, diameter }); }
    // Adds a closed, thin rectangle rather than an open line. It can therefore be filled, and a
    // stroke comes on top of its width, half of it on either side.
    Shape& segment (Point from, Point to, float width = 1.0f)
    {
        path.addLineSegment ({ from, to }, width);
        return *this;
    }

    Shape& star (Point centre, int points, float inner, float outer)
    {
        path.addStar (centre, points, inner, outer);
        return *this;
    }

    Shape& add (const Shape& other)
    {
        path.addPath (other.path);
        return *this;
    }

    Shape& polygon (std::initializer_list<Point> points) { return line (points).close(); }

    Shape& arrow (Point from, Point to, float width, float headWidth, float headLength)
    {
        path.addArrow ({ from, to }, width, headWidth, headLength);
        return *this;
    }

    /** An arc of its own, or with `joined` one that goes on from the current point. */
    Shape& arc (Area area, float from, float to, bool joined = false)
    {
        // JUCE's last argument asks for a new sub-path, hence the negation. A joined arc is linked
        // to the current point by a straight line, which the gear uses for the sides of its teeth
        // and the cloud for the steps between its bulges.
        path.addArc (area.getX(), area.getY(), area.getWidth(), area.getHeight(), from, to, ! joined);
        return *this;
    }

    // Leaves the sub-path open; polygon() is the closed form. The first point is read without a
    // check, so the list must not be empty.
    Shape& line (std::initializer_list<Point> points)
    {
        moveTo (*points.begin());
        std::for_each (points.begin() + 1, points.end(), [this] (Point point) { lineTo (point); });
        return *this;
    }

    Shape& glyphs (const juce::String& text, float height)
    {
        juce::GlyphArrangement arrangement;
        // The baseline lies at y = 0, so the text stands mostly at negative y. That does no harm,
        // as an icon is placed by its bounds and not by its origin.
        arrangement.addLineOfText (compat::makeFont (height), text, 0.0f, 0.0f);
        arrangement.createPath (path);
        return *this;
    }

    // Works on a copy, unlike the builder methods, which change the shape they are called on. One
    // base shape can thus be turned or mirrored for several icons.
    Shape transformed (const Transform& transform) const
    {
        auto copy = *this;
        copy.path.applyTransform (transform);
        return copy;
    }

    Shape rotated (float angle, Point pivot) const
    {
        return transformed (Transform::rotation (angle, pivot.x, pivot.y));
    }

    /** Mirrored so that y becomes `height` - y. */
    Shape flipped (float height) const { return transformed (Transform::verticalFlip (height)); }

private:
    juce::Path path;
};

/** Draws the icons of one palette, a family at a time. */
class IconPainter
{
public:
    // The icon set is held by reference and has to outlive the painter, which drawIcons() keeps
    // only for the length of one call.
    IconPainter (IconSet& iconSet, juce::Colour textColour) : icons (iconSet), text (textColour) {}

    void drawTransport();
    void drawDeck (juce::Colour panelLight);
    void drawArrows();
    void drawFiles (juce::Colour background);
    void drawViews();
    void drawObjects();
    void drawMarks();
    void drawMidi();
    void drawModulators();
    void drawFilters();

private:
    // The path is copied into the drawable, so the shape may be a temporary. A thickness of 0
    // leaves just the fill to be seen, and without a fill argument the inside stays transparent.
    void set (Icon id, const Shape& shape, const juce::FillType& stroke, float thickness,
              const juce::FillType& fill = Colours::transparentBlack)
    {
        auto& icon = icons[static_cast<size_t> (id)];
        icon.setPath (shape.getPath());
        icon.setStrokeFill (stroke);
        icon.setStrokeThickness (thickness);
        icon.setFill (fill);
    }

    IconSet& icons;
    const juce::Colour text;
    const juce::Colour unset = Colours::black;
};

void IconPainter::drawTransport()
{
    // The arc runs anticlockwise from -45 to -315 degrees, three quarters of the circle. The
    // quarter left open is centred on twelve o'clock, where the upright bar at x = 5 stands.
    const auto power = Shape().arc ({ 10, 10 }, -pi / 4, -7 * pi / 4).segment ({ 5, -0.5f }, { 5, 4 });
    set (Icon::powerIcon, power, Colours::grey, 1);
    set (Icon::powerOnIcon, power, Colours::gold, 1);

    set (Icon::recordIcon, Shape().circle ({}, 20), Colours::darkred, 4, Colours::darkred.withAlpha (0.5f));
    set (Icon::recordOnIcon, Shape().circle ({}, 20), Colours::darkred, 4, Colours::red);
    set (Icon::bigCircleIcon, Shape().circle ({}, 45), Colours::lightblue.withAlpha (0.75f), 8,
         Colours::blue.withAlpha (0.5f));
    set (Icon::bigCircleOnIcon, Shape().circle ({}, 45), Colours::lightblue, 8, Colours::blue);

    const auto play = Shape().polygon ({ { 0, 0 }, { 0, 40 }, { 35, 20 } });
    set (Icon::playIcon, play, Colours::green, 3, Colours::darkgreen);
    set (Icon::playOnIcon, play, Colours::green, 3, Colours::lightgreen);
    set (Icon::playOutlineIcon, play, Colours::lightgrey, 3);
    // A bar is 2 wide and its stroke of 5 adds 2.5 on either side, so the bars cover x 1.5 to 8.5
    // and 11.5 to 18.5, with a gap of 3 between them.
    set (Icon::pauseIcon, Shape().segment ({ 5, 0 }, { 5, 20 }, 2).segment ({ 15, 0 }, { 15, 20 }, 2), text, 5);
    set (Icon::cueIcon, Shape().circle ({}, 16).circle ({ 4, 4 }, 8), Colours::darkgoldenrod, 1, Colours::goldenrod);
    set (Icon::stopIcon, Shape().box ({ 16, 16 }), Colours::blue, 3, Colours::darkblue);
    set (Icon::stopOnIcon, Shape().box ({ 16, 16 }), Colours::skyblue, 3, Colours::blue);
    // The triangle is copied before the bar is added, as segment() would otherwise change the
    // shape that the play icons share.
    set (Icon::skipForwardIcon, Shape (play).segment ({ 35, 0 }, { 35, 40 }, 2), Colours::green, 5);
    set (Icon::skipBackIcon, Shape().polygon ({ { 40, 0 }, { 40, 40 }, { 5, 20 } }).segment ({ 0, 0 }, { 0, 40 }, 2),
         Colours::green, 5);

    // The side on which the tip lies gives the direction: a tip at 20 with ends at 10 points
    // right, a tip at 0 with ends at 10 points left. Both arms meet at y = 10.
    const auto chevron = [] (float tipX, float endX) {
        return Shape().segment ({ endX, 0 }, { tipX, 10 }).segment ({ tipX, 10 }, { endX, 20 });
    };
    const auto forward = chevron (20, 10).add (chevron (12, 2));
    const auto rewind = chevron (0, 10).add (chevron (7, 17));
    set (Icon::fastForwardIcon, forward, text, 3, unset);
    set (Icon::fastForwardOnIcon, forward, Colours::lightblue, 3, unset);
    set (Icon::rewindIcon, rewind, text, 3, unset);
    set (Icon::rewindOnIcon, rewind, Colours::lightblue, 3, unset);
}

void IconPainter::drawDeck (juce::Colour panelLight)
{
    // The circle's centre is { 10, 10 }, so the arrowheads sit on its rim at three and nine
    // o'clock. The right one points down and the left one up, which reads as a clockwise turn.
    const auto loop = Shape()
                          .circle ({}, 20)
                          .polygon ({ { 17, 10 }, { 23, 10 }, { 20, 14 } })
                          .polygon ({ { -3, 10 }, { 3, 10 }, { 0, 6 } });
    set (Icon::loopIcon, loop, Colours::darkgreen, 3);
    set (Icon::loopTextIcon, loop, text, 3);
    set (Icon::loopOnIcon, loop, Colours::yellowgreen, 3);

    const auto vinyl =
        Shape().circle ({ 8.5f, 8.5f }, 2).circle ({ 7.5f, 7.5f }, 3).circle ({ 6, 6 }, 6).circle ({ 3, 3 }, 12);
    set (Icon::vinylIcon, vinyl, Colours::white, 2);
    set (Icon::vinylTextIcon, vinyl, text, 2);
    set (Icon::vinylOnIcon, vinyl, Colours::yellowgreen, 2);

    const auto ramp =
        Shape().segment ({ 0, 0 }, { 0, 20 }).segment ({ 0, 20 }, { 20, 20 }).segment ({ 0, 0 }, { 20, 20 });
    set (Icon::rampIcon, ramp, panelLight, 4, unset);
    set (Icon::rampOnIcon, ramp, Colours::goldenrod, 4, unset);

    set (Icon::boltIcon, Shape().polygon ({ { 5, 0 }, { 0, 8 }, { 6, 8 }, { 0, 16 } }), Colours::lightblue, 2,
         Colours::lightblue.withAlpha (0.3f));
    set (Icon::layersIcon,
         Shape()
             .polygon ({ { 10, 0 }, { 0, 5 }, { 10, 10 }, { 20, 5 } })
             .line ({ { 0, 10 }, { 10, 15 }, { 20, 10 } })
             .line ({ { 0, 15 }, { 10, 20 }, { 20, 15 } }),
         Colours::darkred, 2, Colours::red.withAlpha (0.5f));
    set (Icon::speakerIcon, Shape().polygon ({ { 2.5f, 3 }, { 0, 3 }, { 0, 7 }, { 2.5f, 7 }, { 6, 10 }, { 6, 0 } }),
         Colours::salmon, 1.5f, Colours::salmon.withBrightness (0.5f));
    set (Icon::metronomeIcon,
         Shape()
             .polygon ({ { 10, 0 }, { 13, 2 }, { 16, 20 }, { 13, 22 }, { 7, 22 }, { 4, 20 }, { 7, 2 } })
             .line ({ { 10, 16 }, { 2, 2 } }),
         Colours::gold, 1.33f, Colours::gold.withAlpha (0.5f));

    Shape mixer, randomFaders;

    // Each pair holds the x of a fader and the y of its knob: { 12, 13 } draws a track down x = 12
    // and a knob from x = 10 to 14 around y = 13. The first pair names its type because bare
    // braces give the loop none to deduce.
    for (const auto& [x, y] : { std::pair (5.0f, 5.0f), { 12.0f, 13.0f }, { 19.0f, 8.0f }, { 26.0f, 10.0f } })
        mixer.segment ({ x, 0 }, { x, 15 }).segment ({ x - 2, y }, { x + 2, y }, 4);

    for (const auto x : { 5.0f, 10.0f, 15.0f, 20.0f })
    {
        // Gives a whole number from 2 to 17, so the knob stays clear of both ends of the track,
        // which runs from 0 to 20. The picture differs from one call of drawIcons() to the next.
        const auto y = static_cast<float> (2 + juce::Random::getSystemRandom().nextInt (16));
        randomFaders.segment ({ x, 0 }, { x, 20 }).segment ({ x - 1.5f, y }, { x + 1.5f, y });
    }

    set (Icon::mixerIcon, mixer, Colours::lightgrey, 2);
    set (Icon::randomFadersIcon, randomFaders, Colours::silver, 1.2f);
}

void IconPainter::drawArrows()
{
    // The shaft ends at y = 5, inside the head, whose base lies at y = 6, so that no gap shows
    // between them.
    const auto up = Shape().segment ({ 10, 20 }, { 10, 5 }).polygon ({ { 10, 0 }, { 13.5f, 6 }, { 6.5f, 6 } });
    const auto down = Shape().segment ({ 10, 0 }, { 10, 15 }).polygon ({ { 10, 20 }, { 13.5f, 15 }, { 6.5f, 15 } });
    set (Icon::arrowUpIcon, up, Colours::white, 5);
    set (Icon::arrowUpOnIcon, up, Colours::goldenrod, 5);
    set (Icon::arrowDownIcon, down, Colours::white, 5);
    set (Icon::arrowDownOnIcon, down, Colours::goldenrod, 5);
    set (Icon::arrowRightIcon, Shape().segment ({ 0, 10 }, { 10, 10 }).polygon ({ { 10, 5 }, { 15, 10 }, { 10, 15 } }),
         Colours::white, 5);
    set (Icon::diagonalArrowIcon, Shape().arrow ({ 20, 0 }, { 0, 20 }, 6, 6, 6).segment ({ 15, 3 }, { 17, 6 }, 2),
         Colours::yellow, 2);
    // The arc covers 1.7 pi, about 306 degrees, clockwise and ends at 2.5 pi, which is three
    // o'clock or { 20, 10 }. The arrowhead has its base there and points down, the way the arc is
    // going.
    set (Icon::refreshIcon,
         Shape().arc ({ 20, 20 }, 0.8f * pi, 2.5f * pi).polygon ({ { 17, 10 }, { 20, 16 }, { 23, 10 } }),
         Colours::lightgreen, 4);

    const auto opposed = Shape()
                             .segment ({ 0, 5 }, { 20, 5 })
                             .segment ({ 20, 5 }, { 15, 8 })
                             .segment ({ 20, 0 }, { 0, 0 })
                             .segment ({ 0, 0 }, { 5, -3 });
    set (Icon::invertIcon, opposed,
         juce::ColourGradient::vertical (Colours::grey.withBrightness (0.8f), 0, Colours::grey.withBrightness (0.2f),
                                         20),
         1, unset);
}

void IconPainter::drawFiles (juce::Colour background)
{
    const auto tray = Shape().line ({ { 0, 7 }, { 0, 10 }, { 10, 10 }, { 10, 7 } });
    const auto download = Shape (tray).arrow ({ 5, 0 }, { 5, 7 }, 1, 2, 1.5f);
    // A quarter turn anticlockwise about { 5, 5 } carries the arrow's tip from { 5, 7 } to { 7, 5
    // }, so the shape points right. Another half turn makes it point left.
    const auto sideways = download.rotated (-pi / 2, { 5, 5 });
    set (Icon::uploadIcon, Shape (tray).arrow ({ 5, 7 }, { 5, 0 }, 1, 2, 1.5f), Colours::white, 1);
    set (Icon::downloadIcon, download, Colours::white, 1);
    set (Icon::trayArrowRightIcon, sideways, Colours::green, 0);
    set (Icon::trayArrowLeftIcon, sideways.rotated (pi, { 5, 5 }), Colours::yellowgreen, 0);

    const auto folder = Shape().polygon ({ { 0, 3 }, { 3, 0 }, { 8, 0 }, { 11, 3 }, { 20, 3 }, { 20, 20 }, { 0, 20 } });
    set (Icon::folderIcon, folder, Colours::white, 1.5f);
    set (Icon::newFolderIcon,
         Shape (folder).segment ({ 5, 12 }, { 15, 12 }, 1.5f).segment ({ 10, 7 }, { 10, 17 }, 1.5f), Colours::white,
         1.5f);
    // The fold is a segment of almost no width, so the stroke alone decides how thick it looks and
    // it matches the outline.
    set (Icon::fileIcon,
         Shape()
             .polygon ({ { 0, 0 }, { 6, 0 }, { 6, 4 }, { 10, 4 }, { 10, 12 }, { 0, 12 } })
             .segment ({ 6, 0 }, { 10, 4 }, 0.0005f),
         Colours::white, 1);
    set (Icon::pagesIcon,
         Shape()
             .polygon ({ { 0, 0 }, { 0, 17 }, { 14, 20 }, { 14, 3 } })
             .segment ({ 3, 0 }, { 18, 3 })
             .segment ({ 18, 3 }, { 18, 17 }),
         Colours::white, 1);
    // The circles are given by their corners, so the one at { 20, 0 } is centred on { 22.5, 2.5 }.
    // The line's end at { 20, 2.5 } therefore just touches its rim, and the bend at { 2.5, 10 }
    // touches the top of the left circle.
    set (Icon::shareIcon,
         Shape()
             .circle ({ 0, 10 }, 5)
             .circle ({ 20, 0 }, 5)
             .circle ({ 20, 20 }, 5)
             .line ({ { 20, 2.5f }, { 2.5f, 10 }, { 20, 22.5f } }),
         text, 1, background);

    // Drawn clockwise as one outline: up the left bulge from six to twelve o'clock, over the
    // middle one to three o'clock, and down the right one from just past twelve to six. Closing
    // the path draws the flat base at y = 20, so the order of the arcs matters.
    const auto cloud = Shape()
                           .moveTo ({ 5, 20 })
                           .arc ({ 0, 11, 7, 9 }, -pi, 0, true)
                           .arc ({ 7, 5, 10, 9 }, -0.6f * pi, pi / 2, true)
                           .arc ({ 17, 10, 7, 10 }, 2.06f * pi, 3 * pi, true)
                           .close();
    set (Icon::cloudIcon, cloud, Colours::beige, 2, Colours::beige.withAlpha (0.6f));

    // The lens has its centre at { 5, 5 } and a radius of 5, so its rim crosses the diagonal at
    // about 8.5. The handle starts at 8, just inside it. The plus of the zoom icon is centred on
    // the same point.
    const auto magnifier = Shape().circle ({}, 10).line ({ { 8, 8 }, { 15, 15 } });
    set (Icon::searchIcon, magnifier, Colours::white, 1);
    set (Icon::zoomInIcon, Shape (magnifier).line ({ { 5, 2 }, { 5, 8 } }).line ({ { 2, 5 }, { 8, 5 } }),
         Colours::white, 1);
}

void IconPainter::drawViews()
{
    Shape list, menu;
    auto grid = Shape().roundedBox ({ 15, 15 }, 2);

    for (const auto y : { 0.0f, 8.0f, 16.0f })
        list.segment ({ 0, y }, { 1, y }, 2).segment ({ 5, y }, { 20, y }, 2);

    for (const auto y : { 0.0f, 10.0f, 20.0f })
        menu.segment ({ 0, y }, { 25, y }, 4);

    // The lines cut the square of 15 into thirds and stop 2 short of its border on both sides.
    for (const auto at : { 5.0f, 10.0f })
        grid.segment ({ at, 2 }, { at, 13 }, 0.5f).segment ({ 2, at }, { 13, at }, 0.5f);

    set (Icon::listIcon, list, Colours::grey, 4);
    set (Icon::listOnIcon, list, Colours::gold, 4);
    set (Icon::menuIcon, menu, Colours::lightblue, 1.5f);
    set (Icon::gridIcon, grid, Colours::lightgrey, 1);
    set (Icon::squareInSquareIcon, Shape().box ({ 20, 20 }).box ({ 5, 5, 10, 10 }), text, 1);
    set (Icon::layoutIcon, Shape().box ({ 2, 2, 8, 4 }).box ({ 2, 8, 8, 4 }).box ({ 12, 2, 8, 10 }), unset, 0, unset);

    // The front sheet is a whole box. The two behind it are moved by 5 and 10 to the right and
    // upwards, and show just their top and right edges, where the front one does not cover them.
    const auto stack = Shape()
                           .box ({ 0, 10, 20, 20 })
                           .segment ({ 5, 5 }, { 25, 5 })
                           .segment ({ 25, 5 }, { 25, 25 })
                           .segment ({ 10, 0 }, { 30, 0 })
                           .segment ({ 30, 0 }, { 30, 20 });
    set (Icon::stackIcon, stack, Colours::grey, 2, Colours::grey.withAlpha (0.33f));
    set (Icon::stackOnIcon, stack, Colours::lemonchiffon, 2, Colours::lemonchiffon.withAlpha (0.5f));

    const auto house =
        Shape().line ({ { 10, 0 }, { 4, 6 }, { 5, 6 }, { 5, 15 }, { 15, 15 }, { 15, 6 }, { 16, 6 }, { 10, 0 } });
    set (Icon::homeIcon, house, Colours::lightblue, 2, Colours::lightblue.withAlpha (0.3f));
    set (Icon::homeOnIcon, house, Colours::gold, 5, Colours::gold.withAlpha (0.3f));

    // The gradient's end points are in the icon's own coordinates and match the corners of the box
    // of 10 by 10. If the box changes, they have to change with it.
    const juce::ColourGradient redToBlue (Colours::red, 0, 0, Colours::blue, 10, 10, false);
    set (Icon::colourIcon, Shape().box ({ 10, 10 }), redToBlue, 2, redToBlue);
}

void IconPainter::drawObjects()
{
    set (Icon::lockIcon, Shape().box ({ 0, 12, 20, 20 }).arc ({ 2, 0, 16, 16 }, -pi / 2, pi / 2), Colours::gold, 2,
         Colours::gold.withAlpha (0.5f));
    set (Icon::userIcon, Shape().ellipse ({ 3, 1, 6, 7 }).arc ({ 0, 10, 10, 12 }, -pi / 2, pi / 2), Colours::lightgrey,
         1, Colours::grey.withAlpha (0.5f));

    const auto pin =
        Shape()
            .polygon ({ { 8, 2 }, { 6, 0 }, { 14, 0 }, { 12, 2 }, { 14, 7 }, { 16, 14 }, { 4, 14 }, { 4, 12 } })
            .segment ({ 10, 14 }, { 10, 20 }, 2);
    set (Icon::pinIcon, pin.rotated (pi / 6, { 10, 10 }), Colours::white, 1.5f);

    const auto camera = Shape()
                            .line ({ { 0, 0 },
                                     { 0, 30 },
                                     { 50, 30 },
                                     { 50, 0 },
                                     { 40, 0 },
                                     { 35, -10 },
                                     { 15, -10 },
                                     { 10, 0 },
                                     { 0, 0 } })
                            .circle ({ 15, 5 }, 20);
    set (Icon::cameraIcon, camera, unset, 0, Colours::deepskyblue.withSaturation (0.6f));

    constexpr int gearArcs = 10;
    constexpr auto gearStep = 2 * pi / gearArcs;
    auto gear = Shape().moveTo ({ 10, 0 });

    // Ten arcs of 36 degrees alternate between a radius of 10 and one of 7, which gives five
    // teeth. The number of arcs has to stay even, or the last arc and the first would have the
    // same radius and run into one wide tooth. The path starts at { 10, 0 }, twelve o'clock on the
    // outer circle, where the first arc begins.
    for (int i = 0; i < gearArcs; ++i)
    {
        const auto start = static_cast<float> (i) * gearStep;
        gear.arc (Area (20, 20).reduced (i % 2 == 0 ? 0.0f : 3.0f), start, start + gearStep, true);
    }

    set (Icon::gearIcon, gear.close().circle ({ 7.5f, 7.5f }, 5), Colours::grey, 1.2f, Colours::grey.withAlpha (0.6f));

    constexpr float linkThickness = 1.75f;
    // Two half circles face away from each other, the lower left one around { 5, 10 } and the
    // upper right one around { 10, 5 }. The segment joins their centres.
    const auto chain = Shape()
                           .arc ({ 0, 5, 10, 10 }, 3 * pi / 4, 7 * pi / 4)
                           .arc ({ 5, 0, 10, 10 }, -pi / 4, 3 * pi / 4)
                           .segment ({ 5, 10 }, { 10, 5 }, 2);
    set (Icon::linkIcon, chain, Colours::lightblue.withMultipliedBrightness (1.2f), linkThickness);
    // set() passes on a thickness alone, so the round joints and ends are given to the drawable
    // afterwards. A stroke type carries a thickness of its own and replaces the earlier one, hence
    // the shared constant.
    icons[static_cast<size_t> (Icon::linkIcon)].setStrokeType (
        { linkThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void IconPainter::drawMarks()
{
    const auto cross = [] (float size, float width) {
        return Shape().segment ({ 0, 0 }, { size, size }, width).segment ({ 0, size }, { size, 0 }, width);
    };
    set (Icon::closeIcon, cross (20, 1), Colours::red, 3);
    set (Icon::smallCrossIcon, cross (10, 2), Colours::lightblue, 2);
    set (Icon::crossIcon, Shape().polygon ({ { 0, 0 }, { 25, 25 } }).polygon ({ { 0, 25 }, { 25, 0 } }), text, 6,
         unset);

    const auto forbidden = Shape().circle ({}, 20).segment ({ 5, 15 }, { 15, 5 });
    set (Icon::forbiddenIcon, forbidden, text, 4);
    set (Icon::forbiddenOnIcon, forbidden, Colours::red, 3);

    // The two empty sub-paths give the sign its margin.
    set (Icon::plusIcon,
         Shape().moveTo ({ 0, 0 }).moveTo ({ 20, 20 }).segment ({ 10, 5 }, { 10, 15 }).segment ({ 5, 10 }, { 15, 10 }),
         text, 0, text);
    set (Icon::starIcon, Shape().star ({ 10, 10 }, 7, 5, 10), Colours::lightblue, 2);
    set (Icon::dollarIcon, Shape().glyphs ("$", 25), Colours::green, 0, Colours::green);
    // There is no stroke here: what shows is the segments' own width of 2, filled.
    set (Icon::checkIcon, Shape().segment ({ 0, 5 }, { 5, 10 }, 2).segment ({ 5, 10 }, { 10, 0 }, 2), Colours::green, 0,
         Colours::green);
}

void IconPainter::drawMidi()
{
    set (Icon::keyboardIcon,
         Shape()
             .box ({ 5, 0, 4, 12 })
             .box ({ 10, 0, 4, 12 })
             .box ({ 15, 0, 4, 12 })
             .box ({ 8, 0, 3, 7 })
             .box ({ 13, 0, 3, 7 }),
         unset, 0, unset);
    set (Icon::midiKeysIcon,
         Shape()
             .box ({ 0, 0, 8, 15 })
             .box ({ 8, 0, 8, 15 })
             .box ({ 16, 0, 8, 15 })
             .segment ({ 8, 0 }, { 8, 6 }, 4)
             .segment ({ 16, 0 }, { 16, 6 }, 4),
         Colours::lightgreen, 1);

    // Draws with the fill alone, so the shapes passed in have to enclose an area. Circles, arrows
    // and segments do; an open line() of two points would not show.
    const auto setSolid = [this] (Icon id, const Shape& shape) { set (id, shape, Colours::white, 0, Colours::white); };
    // Both arrows start at { 7.5, 7.5 }, the middle of a square of 15, so opposite ends give one
    // arrow with a head at either end.
    const auto bothWays = [] (Point first, Point second) {
        return Shape().arrow ({ 7.5f, 7.5f }, first, 1, 4, 4).arrow ({ 7.5f, 7.5f }, second, 1, 4, 4);
    };
    setSolid (Icon::velocityIcon, Shape().circle ({}, 15));
    setSolid (Icon::aftertouchIcon,
              Shape().segment ({ 0, 0 }, { 15, 0 }, 2).arrow ({ 7.5f, 2 }, { 7.5f, 12 }, 1, 5, 5));
    setSolid (Icon::mpeXIcon, bothWays ({ 15, 7.5f }, { 0, 7.5f }));
    setSolid (Icon::mpeYIcon, bothWays ({ 7.5f, 0 }, { 7.5f, 15 }));
    setSolid (Icon::noteIcon,
              Shape().ellipse ({ 0, 10, 6, 4 }).segment ({ 6, 12 }, { 6, 0 }).segment ({ 6, 0 }, { 12, 2 }, 2));
    set (Icon::releaseIcon, Shape().circle ({}, 15), Colours::white, 2);
}

void IconPainter::drawModulators()
{
    set (Icon::adsrIcon, Shape().line ({ { 0, 10 }, { 2.5f, 0 }, { 6, 5 }, { 10, 5 }, { 15, 10 } }), Colours::orange,
         1);
    // The boxes all end at y = 10, so a taller step needs a smaller y: the second one starts at 2
    // and is 8 high.
    set (Icon::stepsIcon, Shape().box ({ 0, 5, 2, 5 }).box ({ 2, 2, 2, 8 }).box ({ 4, 3, 2, 7 }).box ({ 6, 6, 2, 4 }),
         Colours::lightgreen, 1, Colours::green);
    set (Icon::envelopeIcon,
         Shape().line (
             { { 0, 10 }, { 2, 6 }, { 4, 8 }, { 6, 4 }, { 8, 2 }, { 10, 5 }, { 12, 3 }, { 14, 8 }, { 16, 10 } }),
         Colours::lightgrey.withAlpha (0.8f), 1);
    // The small circles are centred on the line's two inner points: { 3, 5 } with a diameter of 2
    // has its centre at { 4, 6 }.
    set (Icon::mixModsIcon,
         Shape().line ({ { 0, 12 }, { 4, 6 }, { 8, 8 }, { 12, 2 } }).circle ({ 3, 5 }, 2).circle ({ 7, 7 }, 2),
         Colours::lightblue, 1);

    constexpr int sinePeriod = 20, noisePoints = 40;
    // The noise starts as a copy of the sine's single starting point; from here on the two are
    // separate paths.
    auto sine = Shape().moveTo ({ 0, 0 }), noise = sine;

    // The last step is included so that the curve comes back to the zero line: i = 5 gives y = 10,
    // i = 15 gives -10, and i = 20 gives 0 but for rounding.
    for (int i = 0; i <= sinePeriod; ++i)
        sine.lineTo ({ static_cast<float> (i), 10 * std::sin (2 * pi * static_cast<float> (i) / sinePeriod) });

    // The heights are spread from -100 up to 100 and are drawn afresh on each call.
    for (int i = 0; i < noisePoints; ++i)
        noise.lineTo ({ static_cast<float> (i), 200 * juce::Random::getSystemRandom().nextFloat() - 100 });

    noise.lineTo ({ noisePoints + 1, 0 });
    set (Icon::sineIcon, sine.moveTo ({ 0, 12 }).moveTo ({ 0, -12 }), Colours::white, 1.5f);
    // Random heights give the path a different extent every time. Fitting it to 200 by 100,
    // without keeping its proportions, gives the icon the same size whatever the numbers were.
    set (Icon::noiseIcon, noise.transformed (noise.getPath().getTransformToScaleToFit ({ 200, 100 }, false)), unset, 0,
         unset);
}

void IconPainter::drawFilters()
{
    // The colour is clear at x = 1 and x = 39 and full between 5% and 95% of the way, from 2.9 to
    // 37.1. This suits the filter curves, which are 40 wide, so their ends fade out instead of
    // stopping short.
    const auto fadedAtEnds = [this] (juce::Colour inner)
    {
        auto gradient = juce::ColourGradient::horizontal (text.withAlpha (0.0f), 1, text.withAlpha (0.0f), 39);
        gradient.addColour (0.05, inner);
        gradient.addColour (0.95, inner);
        return gradient;
    };
    const auto setFilter = [&] (Icon id, const Shape& shape)
    { set (id, shape, fadedAtEnds (text), 1, fadedAtEnds (text.withAlpha (0.33f))); };

    // The curve rises from y = 10 to y = 0. The last line, down the right side, is there to bound
    // the filled area; at x = 40 it lies where the gradient is clear, so its stroke does not show.
    const auto highPass = Shape()
                              .line ({ { 0, 10 }, { 10, 10 } })
                              .curveTo ({ 15, 10 }, { 20, 0 }, { 25, 0 })
                              .lineTo ({ 40, 0 })
                              .lineTo ({ 40, 10 });
    const auto bump = Shape()
                          .line ({ { 0, 10 }, { 5, 10 } })
                          .curveTo ({ 10, 10 }, { 15, 0 }, { 20, 0 })
                          .curveTo ({ 25, 0 }, { 30, 10 }, { 35, 10 })
                          .lineTo ({ 40, 10 });
    const auto halfShelf = Shape()
                               .line ({ { 0, 0 }, { 18, 0 } })
                               .curveTo ({ 20, 0 }, { 20, 10 }, { 22, 10 })
                               .lineTo ({ 40, 10 })
                               .lineTo ({ 40, 0 });
    // Flipping about y = 0 adds the mirror image below, so the shelf opens from -10 to 10 on the
    // left and narrows to the same width on the right.
    const auto highShelf = Shape (halfShelf).add (halfShelf.flipped (0));

    setFilter (Icon::highPassIcon, highPass);
    // The flip turns y into 10 - y, and the half turn about { 20, 0 } then turns { x, y } into {
    // 40 - x, -y }. Together they mirror the curve left to right and move it up by 10: { 40, 0 }
    // ends at { 0, -10 }.
    setFilter (Icon::lowPassIcon, highPass.flipped (10).rotated (pi, { 20, 0 }));
    setFilter (Icon::bandPassIcon, bump);
    // With a height of 20 the baseline at y = 10 stays where it is, while the top goes from 0 to
    // 20 and becomes a dip. The peak icon lays both curves over the same baseline.
    setFilter (Icon::notchIcon, bump.flipped (20));
    setFilter (Icon::highShelfIcon, highShelf);
    // The shelf is symmetrical about y = 0, so half a turn about { 20, 0 } has the same effect as
    // a mirror image from left to right.
    setFilter (Icon::lowShelfIcon, highShelf.rotated (pi, { 20, 0 }));
    setFilter (Icon::peakIcon, Shape (bump).add (bump.flipped (20)));
}
} // namespace

void drawIcons (IconSet& icons, juce::Colour text, juce::Colour background, juce::Colour panelLight)
{
    // The colours are fixed in the drawables here, so a changed palette shows in the icons after
    // another call. The families write to separate icons and do not depend on their order.
    IconPainter painter (icons, text);
    painter.drawTransport();
    painter.drawDeck (panelLight);
    painter.drawArrows();
    painter.drawFiles (background);
    painter.drawViews();
    painter.drawObjects();
    painter.drawMarks();
    painter.drawMidi();
    painter.drawModulators();
    painter.drawFilters();
}

const juce::DrawablePath* findIcon (Icon icon)
{
    // The result points at the style sheet's own icon, so the caller must not delete it or keep it
    // beyond the style sheet. It is null without a default style sheet, which callers have to
    // check for.
    const auto* style = StyleSheet::getDefault();
    return style != nullptr ? &style->getIcon (icon) : nullptr;
}

std::unique_ptr<juce::DrawablePath> copyIcon (Icon icon)
{
    const auto* drawable = findIcon (icon);
    // The copy belongs to the caller, who may change it without touching the shared icon. A
    // missing style sheet gives null here too.
    return drawable != nullptr ? std::make_unique<juce::DrawablePath> (*drawable) : nullptr;
}

void drawIconWithin (juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<float> area,
                     juce::RectanglePlacement placement, float opacity)
{
    // With either box empty, no scale would fit one into the other, so nothing is drawn. Bounds
    // without width or without height count as empty as well.
    if (! area.isEmpty() && ! icon.getDrawableBounds().isEmpty())
        icon.drawWithin (g, area, placement, opacity);
}

void setButtonIcon (juce::DrawableButton& button, Icon icon)
{
    setButtonIcons (button, icon, icon);
}

void setButtonIcons (juce::DrawableButton& button, Icon offIcon, Icon onIcon)
{
    // JUCE copies the images, so pointers into the style sheet are enough. The three nulls stand
    // for the hover, pressed and disabled states, for which the button falls back on its normal
    // image. Without a style sheet the button keeps the images it has.
    if (const auto* off = findIcon (offIcon))
        button.setImages (off, nullptr, nullptr, nullptr, findIcon (onIcon));
}
} // namespace spinroll
