/*
 * Tests QuelvarLookAndFeel by drawing into a RecordingGraphicsContext, which keeps each drawing
 * call as an Op with its kind, path, stroke, fill, rectangle, image, transform, font and glyph
 * positions. splitKnob checks that drawRotarySlider emits its stages in a fixed order, pairs each
 * shadow-pass tick with its glow image, and hands out pointers into the recorded ops.
 * measureShadow works out a shadow's blur radius, offset and ink centre from the size and
 * placement of its image. The parameterised cases give the expected proportions for several knob
 * areas and the number and spacing of ticks for several slider intervals. Further tests cover
 * fonts, the house typeface, and button backgrounds and text.
 */
#include "EditorTestSupport.h"
#include "RecordingGraphicsContext.h"

#include <QuelvarLookAndFeel.h>

namespace
{
using Op = RecordingGraphicsContext::Op;

// The rotary sweep spans 1.6π (288°), and 2π, straight up, lies at its middle.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

//==============================================================================
/** What a DropShadow drew: its colour, and the blur radius and offset that the position
    and size of its image give for the shape that cast it. DropShadow::drawForPath blurs
    into an image covering the shape's integer bounds, moved by the offset and grown by
    the radius plus one on every side.
*/
struct MeasuredShadow
{
    juce::Colour colour;
    int radius = 0;
    juce::Point<int> offset;
    juce::Point<float> massCentre;   // alpha-weighted centre of the blurred image
};

// Example: for a shape whose integer bounds are (10, 20, 40, 10), an image 46 wide gives a radius
// of (46 - 40) / 2 - 1 = 2; an image origin of (7, 21) then gives an offset of (7 - 10 + 3, 21 -
// 20 + 3) = (0, 4).
MeasuredShadow measureShadow (const Op& op, juce::Rectangle<float> shapeBounds)
{
    const auto shape = shapeBounds.getSmallestIntegerContainer();
    // The translation part of the op's transform is where the image's top-left corner was drawn.
    const auto origin = juce::Point<float> (op.transform.mat02, op.transform.mat12).roundToInt();

    MeasuredShadow s;
    s.colour = op.fill.colour;
    s.radius = (op.image.getWidth() - shape.getWidth()) / 2 - 1;
    EXPECT_EQ ((op.image.getHeight() - shape.getHeight()) / 2 - 1, s.radius) << "the blur grows both sides alike";
    s.offset = origin - shape.getPosition() + juce::Point<int> (s.radius + 1, s.radius + 1);

    // Each pixel counts at its centre (x + 0.5). When the image has no alpha at all, massCentre
    // stays at (0, 0).
    double sum = 0.0, sumX = 0.0, sumY = 0.0;
    const juce::Image::BitmapData pixels (op.image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < op.image.getHeight(); ++y)
        for (int x = 0; x < op.image.getWidth(); ++x)
        {
            const auto a = pixels.getPixelColour (x, y).getFloatAlpha();
            sum += a;
            sumX += a * (x + 0.5);
            sumY += a * (y + 0.5);
        }

    if (sum > 0.0)
        s.massCentre = origin.toFloat() + juce::Point<float> ((float) (sumX / sum), (float) (sumY / sum));

    return s;
}

//==============================================================================
/** One knob as drawRotarySlider painted it, split into its stages. */
struct KnobDrawing
{
    // `glow` points to the image op drawn just before a shadow-pass tick, and stays null for
    // plain-pass ticks.
    struct Tick { juce::Path path; juce::Colour colour; const Op* glow = nullptr; };

    std::vector<Tick> shadowPassTicks, plainPassTicks;
    const Op* ring = nullptr;
    const Op* ringShadow = nullptr;
    const Op* knobShadow = nullptr;
    const Op* upperRim = nullptr;
    const Op* lowerRim = nullptr;
    const Op* body = nullptr;
    const Op* pointerShadow = nullptr;
    const Op* pointer = nullptr;
};

/** Splits the recorded operations into the knob's stages, failing the test when they do
    not come in the knob's drawing order.
*/
std::optional<KnobDrawing> splitKnob (const std::vector<Op>& ops)
{
    KnobDrawing knob;
    size_t i = 0;

    // Consumes the op only if it has the expected kind; otherwise it adds a failure and returns
    // null, and the chain below stops at the first mismatch and returns an empty result.
    const auto next = [&] (Op::Kind kind) -> const Op*
    {
        if (i < ops.size() && ops[i].kind == kind)
            return &ops[i++];

        ADD_FAILURE() << "unexpected drawing operation at index " << i;
        return nullptr;
    };

    // Shadow-pass ticks come as image-then-path pairs. The loop stops at the first break in that
    // pattern, so the ring's image ops, which follow a stroke, are not taken for ticks.
    while (i + 1 < ops.size() && ops[i].kind == Op::Kind::alphaImage && ops[i + 1].kind == Op::Kind::fillPath)
    {
        knob.shadowPassTicks.push_back ({ ops[i + 1].path, ops[i + 1].fill.colour, &ops[i] });
        i += 2;
    }

    while (i < ops.size() && ops[i].kind == Op::Kind::fillPath)
    {
        knob.plainPassTicks.push_back ({ ops[i].path, ops[i].fill.colour });
        ++i;
    }

    if ((knob.ring = next (Op::Kind::strokePath)) == nullptr
         || (knob.ringShadow = next (Op::Kind::alphaImage)) == nullptr
         || (knob.knobShadow = next (Op::Kind::alphaImage)) == nullptr
         || (knob.upperRim = next (Op::Kind::fillEllipse)) == nullptr
         || (knob.lowerRim = next (Op::Kind::fillEllipse)) == nullptr
         || (knob.body = next (Op::Kind::fillEllipse)) == nullptr
         || (knob.pointerShadow = next (Op::Kind::alphaImage)) == nullptr
         || (knob.pointer = next (Op::Kind::fillPath)) == nullptr)
        return {};

    // Recorded as a failure, but the split knob is still returned, so the test can go on checking
    // it.
    EXPECT_EQ (i, ops.size()) << "nothing is drawn after the pointer";
    return knob;
}

/** A shape drawn turned to an angle about a centre, brought back to 12 o'clock about the origin. */
juce::Rectangle<float> unturned (juce::Path path, float angle, juce::Point<float> centre)
{
    // Moves the centre to the origin and then undoes the turn, so all ticks and the pointer can be
    // compared against one upright box.
    path.applyTransform (juce::AffineTransform::translation (-centre).rotated (-angle));
    return path.getBounds();
}

void expectRectNear (juce::Rectangle<float> actual, juce::Rectangle<double> expected, double tolerance = 1.0e-3)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
}

// The Op pointers in `knob` point into `context.ops`, so the two are kept together and handed out
// on the heap.
struct DrawnKnob
{
    RecordingGraphicsContext context;
    std::optional<KnobDrawing> knob;
};

std::unique_ptr<DrawnKnob> drawKnob (QuelvarLookAndFeel& lookAndFeel, juce::Rectangle<int> area, float position,
                                     double interval = 0.0, double maximum = 1.0)
{
    // The slider's range and interval decide the number of ticks; its value plays no part, since
    // the position is passed to the drawing call directly.
    juce::Slider slider;
    slider.setRange (0.0, maximum, interval);

    auto drawn = std::make_unique<DrawnKnob>();

    {
        juce::Graphics g (drawn->context);
        lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      position, startAngle, endAngle, slider);
    }

    drawn->knob = splitKnob (drawn->context.ops);
    return drawn;
}

class LookAndFeelTest : public testing::Test
{
protected:
    QuelvarLookAndFeel lookAndFeel;
};

//==============================================================================
struct KnobGeometry
{
    // The cases show R = 0.4 × the area's smaller side, u = 0.04 R and a tick length of 0.1 R,
    // with the centre 6 pixels below the middle; for example, 70 by 50 gives R = 20, u = 0.8 and a
    // tick length of 2.
    juce::Rectangle<int> area;
    double radius, unit;
    juce::Point<double> centre;
    double tickLength;

    struct ShadowFigures { int radius; int offsetY; };
    // The expected blur radius and vertical offset of each shadow in whole pixels, as
    // measureShadow reports them.
    ShadowFigures ring, knob, pointer, ticks;
};

void PrintTo (const KnobGeometry& g, std::ostream* os)    { *os << g.area.toString(); }

class KnobGeometryTest : public LookAndFeelTest,
                         public testing::WithParamInterface<KnobGeometry> {};

// Checks the same shapes at three positions, to show that only the pointer turns with the value.
TEST_P (KnobGeometryTest, ShapesHaveTheKnobsProportions)
{
    const auto& expected = GetParam();
    const auto R = expected.radius, u = expected.unit;
    const auto centre = expected.centre.toFloat();

    for (auto position : { 0.0f, 0.37f, 1.0f })
    {
        SCOPED_TRACE (position);
        const auto drawn = drawKnob (lookAndFeel, expected.area, position);
        ASSERT_TRUE (drawn->knob.has_value());
        const auto& knob = *drawn->knob;

        ASSERT_EQ (knob.shadowPassTicks.size(), 11u);
        ASSERT_EQ (knob.plainPassTicks.size(), 11u);

        // Ticks from R - u - t to R - u, lying counter-clockwise of their radius line.
        for (size_t i = 0; i < 11; ++i)
        {
            // Tick i stands at i tenths of the sweep, so tick 5 lands at 1.2π + 0.8π = 2π,
            // straight up.
            const auto angle = (endAngle - startAngle) * (float) i * 0.1f + startAngle;

            // Unturned, the shadow-pass tick spans x from -0.707u to 0 and the plain-pass tick
            // from -0.4u to 0, both starting at R - u from the centre.
            expectRectNear (unturned (knob.shadowPassTicks[i].path, angle, centre),
                            { -0.707 * u, -(R - u), 0.707 * u, expected.tickLength });
            expectRectNear (unturned (knob.plainPassTicks[i].path, angle, centre),
                            { -0.4 * u, -(R - u), 0.4 * u, expected.tickLength });

            EXPECT_EQ (knob.shadowPassTicks[i].colour, juce::Colour (0xff000000));
            EXPECT_EQ (knob.plainPassTicks[i].colour, juce::Colour (0x50000000));

            const auto glow = measureShadow (*knob.shadowPassTicks[i].glow, knob.shadowPassTicks[i].path.getBounds());
            EXPECT_EQ (glow.colour, juce::Colour (0x40ffffff));
            EXPECT_EQ (glow.radius, expected.ticks.radius);
            EXPECT_EQ (glow.offset, juce::Point<int> (0, expected.ticks.offsetY));
        }

        // Ring.
        const auto ringBounds = knob.ring->path.getBounds();
        EXPECT_NEAR (ringBounds.getCentreX(), centre.x, 1.0e-4);
        EXPECT_NEAR (ringBounds.getCentreY(), centre.y, 1.0e-4);
        EXPECT_NEAR (ringBounds.getWidth() * 0.5, 1.02 * R, 1.0e-4);
        EXPECT_NEAR (ringBounds.getHeight() * 0.5, 1.02 * R, 1.0e-4);
        EXPECT_NEAR (knob.ring->stroke.getStrokeThickness(), 0.5 * u, 1.0e-6);
        EXPECT_EQ (knob.ring->stroke.getJointStyle(), juce::PathStrokeType::mitered);
        EXPECT_EQ (knob.ring->stroke.getEndStyle(), juce::PathStrokeType::butt);
        EXPECT_EQ (knob.ring->fill.colour, juce::Colour (0xff000000));

        const auto ringShadow = measureShadow (*knob.ringShadow, ringBounds);
        EXPECT_EQ (ringShadow.colour, juce::Colour (0x50000000));
        EXPECT_EQ (ringShadow.radius, expected.ring.radius);
        EXPECT_EQ (ringShadow.offset, juce::Point<int> (0, expected.ring.offsetY));

        // Body with its rims one pixel above and below.
        const juce::Rectangle<double> disc { centre.x - 0.8 * R, centre.y - 0.8 * R, 1.6 * R, 1.6 * R };
        // The body is a disc of diameter 1.6R, and its rims are the same disc moved one pixel up
        // (white) and one pixel down (black).
        expectRectNear (knob.body->rect, disc, 1.0e-4);
        expectRectNear (knob.upperRim->rect, disc.translated (0.0, -1.0), 1.0e-4);
        expectRectNear (knob.lowerRim->rect, disc.translated (0.0, 1.0), 1.0e-4);
        EXPECT_EQ (knob.upperRim->fill.colour, juce::Colour (0xffffffff));
        EXPECT_EQ (knob.lowerRim->fill.colour, juce::Colour (0xff000000));

        // A radial gradient, from light grey 0.6R above the centre to dark grey R + 0.1 below it.
        ASSERT_TRUE (knob.body->fill.isGradient());
        const auto& gradient = *knob.body->fill.gradient;
        EXPECT_TRUE (gradient.isRadial);
        EXPECT_EQ (gradient.getColour (0), juce::Colour (0xffa0a0a0));
        EXPECT_EQ (gradient.getColour (gradient.getNumColours() - 1), juce::Colour (0xff707070));
        EXPECT_NEAR (gradient.point1.x, centre.x, 1.0e-4);
        EXPECT_NEAR (gradient.point1.y, centre.y - 0.6 * R, 1.0e-4);
        EXPECT_NEAR (gradient.point2.x, centre.x, 1.0e-4);
        EXPECT_NEAR (gradient.point2.y, centre.y + R + 0.1, 1.0e-4);

        const auto knobShadow = measureShadow (*knob.knobShadow, knob.body->rect);
        EXPECT_EQ (knobShadow.colour, juce::Colour (0xff000000));
        EXPECT_EQ (knobShadow.radius, expected.knob.radius);
        EXPECT_EQ (knobShadow.offset, juce::Point<int> (0, expected.knob.offsetY));

        // Pointer: 3u wide, from 0.32 R to 0.72 R, turned to the value's angle.
        const auto angle = (endAngle - startAngle) * position + startAngle;
        expectRectNear (unturned (knob.pointer->path, angle, centre), { -1.5 * u, -0.72 * R, 3.0 * u, 0.4 * R });
        EXPECT_EQ (knob.pointer->fill.colour, juce::Colour (0xfff0f0f0));

        const auto pointerShadow = measureShadow (*knob.pointerShadow, knob.pointer->path.getBounds());
        EXPECT_EQ (pointerShadow.colour, juce::Colour (0xff000000));
        EXPECT_EQ (pointerShadow.radius, expected.pointer.radius);
        EXPECT_EQ (pointerShadow.offset, juce::Point<int> (0, expected.pointer.offsetY));
    }
}

// In the 300 by 300 case the ring's shadow is lifted 4 pixels and the knob's shadow dropped 4. The
// last case's area starts at (10, 20), so its centre is (10 + 150, 20 + 25 + 6) = (160, 51).
INSTANTIATE_TEST_SUITE_P (KnobAreas, KnobGeometryTest, testing::Values (
    // The 70 by 70 knob less its text box.
    KnobGeometry { { 0, 0, 70, 50 }, 20.0, 0.8, { 35.0, 31.0 }, 2.0,
                   { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
    // The 130 by 130 knob less its text box.
    KnobGeometry { { 0, 0, 130, 110 }, 44.0, 1.76, { 65.0, 61.0 }, 4.4,
                   { 1, -1 }, { 1, 1 }, { 1, 1 }, { 1, 0 } },
    KnobGeometry { { 0, 0, 300, 300 }, 120.0, 4.8, { 150.0, 156.0 }, 12.0,
                   { 2, -4 }, { 4, 4 }, { 2, 4 }, { 1, 1 } },
    // The radius follows the smaller side; the centre stays 6 pixels below the middle.
    KnobGeometry { { 10, 20, 300, 50 }, 20.0, 0.8, { 160.0, 51.0 }, 2.0,
                   { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } }));

// Checks the offsets read from image positions against where the blurred ink actually lies: for
// the 300 by 300 knob, the ring shadow's ink centre is about 4 pixels above the ring's centre and
// the body shadow's about 4 below.
TEST_F (LookAndFeelTest, ShadowImagesFallWhereTheirOffsetsSay)
{
    // The offsets read from the images' positions, confirmed by where their ink lies.
    const auto drawn = drawKnob (lookAndFeel, { 0, 0, 300, 300 }, 0.5f);
    ASSERT_TRUE (drawn->knob.has_value());
    const auto& knob = *drawn->knob;

    const auto ring = measureShadow (*knob.ringShadow, knob.ring->path.getBounds());
    EXPECT_NEAR (ring.massCentre.y - knob.ring->path.getBounds().getCentreY(), -4.0, 0.5);
    EXPECT_NEAR (ring.massCentre.x - knob.ring->path.getBounds().getCentreX(), 0.0, 0.5);

    const auto body = measureShadow (*knob.knobShadow, knob.body->rect);
    EXPECT_NEAR (body.massCentre.y - knob.body->rect.getCentreY(), 4.0, 0.5);
    EXPECT_NEAR (body.massCentre.x - knob.body->rect.getCentreX(), 0.0, 0.5);
}

// With no room to draw, every path collapses to a point at the area's middle plus 6 down and every
// ellipse is empty, yet every shadow still measures a radius of 1.
TEST_F (LookAndFeelTest, ZeroSizedAreaDrawsZeroSizedShapesWithUnitShadows)
{
    for (auto area : { juce::Rectangle<int> (5, 5, 0, 50), juce::Rectangle<int> (5, 5, 70, 0), juce::Rectangle<int>() })
    {
        SCOPED_TRACE (area.toString());
        RecordingGraphicsContext context;

        {
            juce::Slider slider;
            juce::Graphics g (context);
            lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                          0.5f, startAngle, endAngle, slider);
        }

        const juce::Point<float> centre { (float) area.getX() + 0.5f * (float) area.getWidth(),
                                          (float) area.getY() + 0.5f * (float) area.getHeight() + 6.0f };
        int shadows = 0;

        for (auto& op : context.ops)
        {
            switch (op.kind)
            {
                case Op::Kind::fillPath:
                case Op::Kind::strokePath:
                    EXPECT_TRUE (op.path.getBounds().isEmpty());
                    EXPECT_EQ (op.path.getBounds().getCentre(), centre);
                    break;

                case Op::Kind::fillEllipse:
                    EXPECT_TRUE (op.rect.isEmpty());
                    break;

                case Op::Kind::alphaImage:
                    ++shadows;
                    // The shadow is measured against a zero-sized shape at the expected centre,
                    // since the shape itself has no size.
                    EXPECT_EQ (measureShadow (op, juce::Rectangle<float> (centre, centre)).radius, 1);
                    break;

                case Op::Kind::fillRect:
                case Op::Kind::fillAll:
                case Op::Kind::image:
                case Op::Kind::glyphs:
                    ADD_FAILURE() << "a knob draws no rectangles, images or text";
                    break;
            }
        }

        EXPECT_EQ (shadows, 11 + 3) << "every tick glow and the ring, knob and pointer shadows";
    }
}

//==============================================================================
struct TickScale
{
    // The slider's interval and maximum, and the tick count and tick spacing those should give.
    double interval, maximum;
    size_t ticks;
    float step;     // between neighbouring ticks, as a fraction of the rotary range
};

void PrintTo (const TickScale& s, std::ostream* os)    { *os << "interval " << s.interval << " of " << s.maximum; }

class TickScaleTest : public LookAndFeelTest,
                      public testing::WithParamInterface<TickScale> {};

// Only the tick placement is checked here; the geometry test covers the ticks' colours and glows.
TEST_P (TickScaleTest, OneTickPerStepOfTheSlider)
{
    const auto& scale = GetParam();
    const auto drawn = drawKnob (lookAndFeel, { 0, 0, 130, 110 }, 0.0f, scale.interval, scale.maximum);
    ASSERT_TRUE (drawn->knob.has_value());
    const auto& knob = *drawn->knob;

    EXPECT_EQ (knob.plainPassTicks.size(), scale.ticks);
    EXPECT_EQ (knob.shadowPassTicks.size(), scale.ticks);

    // The R and u of the 130 by 110 area, taken from KnobGeometryTest.
    const auto R = 44.0, u = 1.76;

    // Each tick at its place on the scale, the value notwithstanding.
    for (size_t i = 0; i < knob.plainPassTicks.size(); ++i)
    {
        // Tick i sits at i steps along the sweep, whatever value the knob shows.
        const auto angle = (float) ((endAngle - startAngle) * (double) i * scale.step + startAngle);
        expectRectNear (unturned (knob.plainPassTicks[i].path, angle, { 65.0f, 61.0f }),
                        { -0.4 * u, -(R - u), 0.4 * u, 0.1 * R }, 2.0e-3);
    }
}

// Worked numbers: 0.25 of 1 gives ticks at 0, 0.25, 0.5, 0.75 and 1; 0.04 of 2 is a step of 0.02,
// giving 51 ticks; 0.019 gives 54, the last at 53 × 0.019 ≈ 1.007. Intervals of 0, 0.018 and 0.8,
// and an interval equal to the whole range, all fall back to 11 ticks at tenths.
INSTANTIATE_TEST_SUITE_P (Steps, TickScaleTest, testing::Values (
    TickScale { 0.25, 1.0, 5, 0.25f },
    TickScale { 0.5, 1.0, 3, 0.5f },
    TickScale { 0.2, 1.0, 6, 0.2f },
    TickScale { 0.05, 1.0, 21, 0.05f },
    TickScale { 0.02, 1.0, 51, 0.02f },
    TickScale { 0.04, 2.0, 51, 0.02f },             // the step is relative to the range
    TickScale { (double) 0.019f, 1.0, 54, 0.019f },  // the finest step used as it is: the last tick just past the end
    TickScale { (double) 0.79f, 1.0, 2, 0.79f },     // the coarsest: no tick at the end angle
    TickScale { 0.0, 1.0, 11, 0.1f },                // continuous
    TickScale { 0.018, 1.0, 11, 0.1f },
    TickScale { 0.8, 1.0, 11, 0.1f },
    TickScale { 0.25, 0.25, 11, 0.1f }));            // a two-position mode knob

TEST_F (LookAndFeelTest, SliderStateDoesNotChangeTheDrawing)
{
    // The ops are returned by value, so they outlive the local context.
    const auto draw = [this] (juce::Slider& slider)
    {
        RecordingGraphicsContext context;
        juce::Graphics g (context);
        lookAndFeel.drawRotarySlider (g, 0, 0, 70, 50, 0.3f, startAngle, endAngle, slider);
        return context.ops;
    };

    // `styled` differs from `plain` only in being disabled and in two custom colours; the drawing
    // must come out the same either way.
    juce::Slider plain, styled;
    styled.setEnabled (false);
    styled.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    styled.setColour (juce::Slider::thumbColourId, juce::Colours::green);

    const auto a = draw (plain), b = draw (styled);
    ASSERT_EQ (a.size(), b.size());

    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].kind, b[i].kind);
        EXPECT_EQ (a[i].fill.colour, b[i].fill.colour);
        EXPECT_EQ (a[i].path.getBounds(), b[i].path.getBounds());
        EXPECT_EQ (a[i].rect, b[i].rect);
    }
}

//==============================================================================
TEST_F (LookAndFeelTest, FontsAndSliderTextColour)
{
    // The button font is 18 high at both 5 and 100 pixels, so it does not follow the button's
    // height.
    juce::TextButton button;
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 5).getHeight(), 18.0f);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 100).getHeight(), 18.0f);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 30).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    juce::Label label;
    // The label's font asks for 40 pixels, bold, in a named serif face; the label font keeps the
    // face and the bold style but is set to 14.4 high.
    label.setFont (juce::FontOptions ("Liberation Serif", 40.0f, juce::Font::bold));
    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_EQ ((double) labelFont.getHeight(), 14.40000057220459);
    EXPECT_TRUE (labelFont.isBold());
    EXPECT_EQ (labelFont.getTypefaceName(), "Liberation Serif");

    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffa0a0a0));
}

TEST_F (LookAndFeelTest, SetsTheHouseTypefaceAndLeavesTheCacheAloneAfterwards)
{
    // Building the fixture's look-and-feel has already made the house typeface what the default
    // look-and-feel resolves for the default sans-serif name.
    auto& defaultLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    const juce::Font sansSerif { juce::FontOptions().withName (juce::Font::getDefaultSansSerifFontName()) };

    auto resolved = defaultLookAndFeel.getTypefaceForFont (sansSerif);
    ASSERT_NE (resolved, nullptr);
    EXPECT_EQ (resolved->getName(), QuelvarLookAndFeel::houseTypefaceName);

    // A typeface planted as the default survives a second look-and-feel, which would drop
    // it if it set the name again.
    defaultLookAndFeel.setDefaultSansSerifTypeface (resolved);
    {
        QuelvarLookAndFeel second;
    }
    EXPECT_EQ (defaultLookAndFeel.getTypefaceForFont (sansSerif), resolved);
    // Clears the typeface planted above, so later tests do not inherit it.
    defaultLookAndFeel.setDefaultSansSerifTypeface (nullptr);
}

//==============================================================================
TEST_F (LookAndFeelTest, ButtonBackgroundIsAFaceOverAnOffsetShadow)
{
    // The shadow is the button's size less 2 in each direction, moved to (2, 2); the face has the
    // same size at (0, 0), or at (1, 1) when pressed. At width 1 both have zero width.
    struct Case { int width, height; bool down; juce::Rectangle<float> shadow, face; };

    for (const auto& c : { Case { 80, 30, false, { 2, 2, 78, 28 }, { 0, 0, 78, 28 } },
                           Case { 80, 30, true,  { 2, 2, 78, 28 }, { 1, 1, 78, 28 } },
                           Case { 1, 30, false,  { 1, 2, 0, 28 },  { -1, 0, 0, 28 } } })
    {
        juce::TextButton button;
        button.setSize (c.width, c.height);

        RecordingGraphicsContext context;
        {
            juce::Graphics g (context);
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, c.down);
        }

        ASSERT_EQ (context.ops.size(), 2u);
        EXPECT_EQ (context.ops[0].rect, c.shadow);
        EXPECT_EQ (context.ops[0].fill.colour, juce::Colour (0xff000000));
        EXPECT_EQ (context.ops[1].rect, c.face);
        EXPECT_EQ (context.ops[1].fill.colour, juce::Colour (0xff505050));
    }
}

TEST_F (LookAndFeelTest, ButtonTextColourFollowsEnablementOfButtonAndParents)
{
    // drawButtonText is called with highlighting off and `down` as given; only the recorded ops
    // are kept.
    const auto textOps = [this] (juce::TextButton& button, bool down)
    {
        RecordingGraphicsContext context;
        {
            juce::Graphics g (context);
            lookAndFeel.drawButtonText (g, button, false, down);
        }
        return context.ops;
    };

    juce::Component parent;
    juce::TextButton button ("OK");
    parent.addAndMakeVisible (button);
    parent.setSize (200, 100);
    button.setBounds (0, 0, 80, 30);

    // The first recorded op of the text is a glyph run, in grey 0xa0a0a0 and 18 high.
    const auto enabled = textOps (button, false);
    ASSERT_FALSE (enabled.empty());
    EXPECT_EQ (enabled.front().kind, Op::Kind::glyphs);
    EXPECT_EQ (enabled.front().fill.colour, juce::Colour (0xffa0a0a0));
    EXPECT_EQ (enabled.front().font.getHeight(), 18.0f);

    // Pressed, the text moves two pixels right and down with the face.
    const auto pressed = textOps (button, true);
    ASSERT_FALSE (pressed.empty());
    EXPECT_NEAR (pressed.front().glyphPositions.front().x - enabled.front().glyphPositions.front().x, 2.0f, 1.0e-3);
    EXPECT_NEAR (pressed.front().glyphPositions.front().y - enabled.front().glyphPositions.front().y, 2.0f, 1.0e-3);

    // Only the parent is disabled, yet the text turns white, so the colour depends on the button
    // and its parents being enabled.
    parent.setEnabled (false);
    const auto disabled = textOps (button, false);
    ASSERT_FALSE (disabled.empty());
    EXPECT_EQ (disabled.front().fill.colour, juce::Colour (0xffffffff));
}

TEST_F (LookAndFeelTest, ButtonNarrowerThanItsIndentsShowsNoText)
{
    juce::TextButton button ("OK");

    // The indents, 2 pixels plus a quarter of the smaller side on each side, leave no room
    // for text on buttons narrower than 7 pixels.
    for (auto width : { 1, 4, 6, 40 })
    {
        // Worked numbers: at width 6 each indent is 2 + 6/4 = 3.5, which takes all 6 pixels, so
        // nothing is drawn; at width 40 each is 2 + 30/4 = 9.5, which leaves 21 pixels for the
        // text.
        button.setSize (width, 30);
        RecordingGraphicsContext context;
        {
            juce::Graphics g (context);
            lookAndFeel.drawButtonText (g, button, false, false);
        }
        EXPECT_EQ (context.ops.empty(), width < 7) << width;
    }
}

} // namespace
