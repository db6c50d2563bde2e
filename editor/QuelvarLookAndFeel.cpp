#include "QuelvarLookAndFeel.h"

namespace
{
    // The knob's geometry is worked out in double precision; JUCE's shapes take floats.
    juce::AffineTransform turnedTo (float angle, double centreX, double centreY)
    {
        return juce::AffineTransform::rotation (angle).translated ((float) centreX, (float) centreY);
    }

    void drawShadow (juce::Graphics& g, const juce::Path& path, juce::uint32 argb, int radius, int offsetY)
    {
        juce::DropShadow (juce::Colour (argb), radius, { 0, offsetY }).drawForPath (g, path);
    }

    // A shadow radius is whole pixels, and a blur needs at least one.
    int shadowRadius (double length)      { return juce::jmax (1, (int) length); }
}

//==============================================================================
QuelvarLookAndFeel::QuelvarLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffa0a0a0));

    // JUCE drops its cached default typeface and clears the typeface cache only when the
    // name actually changes, so every editor after the first leaves the cache alone.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (houseTypefaceName);
}

QuelvarLookAndFeel::~QuelvarLookAndFeel() = default;

//==============================================================================
juce::Font QuelvarLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // What JUCE's height-and-style constructor makes: the default sans-serif face with
    // the legacy metrics.
    return juce::Font (juce::FontOptions (baseFontHeight, juce::Font::plain)
                           .withName (juce::Font::getDefaultSansSerifFontName())
                           .withMetricsKind (juce::TypefaceMetricsKind::legacy));
}

juce::Font QuelvarLookAndFeel::getLabelFont (juce::Label& label)
{
    auto font = label.getFont();
    font.setHeight (baseFontHeight * 0.8f);
    return font;
}

//==============================================================================
void QuelvarLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPosProportional, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider& slider)
{
    const double radius = juce::jmin (0.4 * height, 0.4 * width);
    const double unit = 0.04 * radius;
    const double centreX = x + 0.5 * width;
    const double centreY = y + 0.5 * height + 6.0;
    const double tickLength = (float) (0.1 * radius);

    const float span = rotaryEndAngle - rotaryStartAngle;
    const float angle = span * sliderPosProportional + rotaryStartAngle;

    drawRotaryTicks (g, slider, rotaryStartAngle, rotaryEndAngle, radius, unit, centreX, centreY, tickLength, true);
    drawRotaryTicks (g, slider, rotaryStartAngle, rotaryEndAngle, radius, unit, centreX, centreY, tickLength, false);

    // Ring round the scale, its shadow falling upwards over the ticks.
    {
        juce::Path ring;
        ring.addEllipse ((float) (centreX - 1.02 * radius), (float) (centreY - 1.02 * radius),
                         (float) (2.04 * radius), (float) (2.04 * radius));

        g.setColour (juce::Colour (0xff000000));
        g.strokePath (ring, juce::PathStrokeType ((float) (0.5 * unit),
                                                  juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));

        drawShadow (g, ring, 0x50000000, shadowRadius (0.5 * unit), -(int) unit);
    }

    // The knob casts its shadow downwards; only the shadow of this disc is drawn.
    {
        juce::Path knob;
        knob.addEllipse ((float) (centreX - 0.8 * radius), (float) (centreY - 0.8 * radius),
                         (float) (1.6 * radius), (float) (1.6 * radius));

        drawShadow (g, knob, 0xff000000, shadowRadius (unit), (int) unit);
    }

    const double left = (centreX - radius) + 0.2 * radius;
    const double top = (centreY - radius) + 0.2 * radius;
    const double size = 2.0 * radius - (0.2 * radius + 0.2 * radius);

    // A light rim above and a dark one below, each showing one pixel beside the body.
    g.setColour (juce::Colour (0xffffffff));
    g.fillEllipse ((float) left, (float) (top - 1.0), (float) size, (float) size);

    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse ((float) left, (float) (top + 1.0), (float) size, (float) size);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa0a0a0), (float) centreX, (float) (centreY - 0.6 * radius),
                                             juce::Colour (0xff707070), (float) centreX, (float) (centreY + radius + 0.1),
                                             true));
    g.fillEllipse ((float) left, (float) top, (float) size, (float) size);

    // Pointer, centred on its radius line from 0.32 to 0.72 of the radius.
    {
        juce::Path pointer;
        pointer.addRectangle ((float) (-0.5 * 3.0 * unit), (float) (2.0 * unit - (radius - 0.2 * radius)),
                              (float) (3.0 * unit), (float) (0.4 * radius));
        pointer.applyTransform (turnedTo (angle, centreX, centreY));

        drawShadow (g, pointer, 0xff000000, shadowRadius (0.5 * unit), (int) unit);

        g.setColour (juce::Colour (0xfff0f0f0));
        g.fillPath (pointer);
    }
}

void QuelvarLookAndFeel::drawRotaryTicks (juce::Graphics& g, juce::Slider& slider, float startAngle, float endAngle,
                                          double radius, double unit, double centreX, double centreY,
                                          double tickLength, bool shadowPass)
{
    // One tick per step of a stepped slider; continuous sliders, and steps too fine or too
    // coarse to make a useful scale, get tenths.
    auto step = (float) (slider.getInterval() / (slider.getMaximum() - slider.getMinimum()));

    if (step < 0.019f || step > 0.79f)
        step = 0.1f;

    const auto halfWidth = (float) ((double) (shadowPass ? 0.707f : 0.4f) * unit);

    // The tick lies on the counter-clockwise side of its radius line.
    juce::Path tickShape;
    tickShape.addRectangle (-halfWidth, (float) -(radius - unit), halfWidth, (float) tickLength);

    const auto glowRadius = shadowRadius (unit * (double) 0.1f);
    const auto glowOffset = (int) (0.25 * unit);

    for (float k = 0.0f; k <= 1.01f; k += step)
    {
        auto tick = tickShape;
        tick.applyTransform (turnedTo ((endAngle - startAngle) * k + startAngle, centreX, centreY));

        if (shadowPass)
        {
            drawShadow (g, tick, 0x40ffffff, glowRadius, glowOffset);
            g.setColour (juce::Colour (0xff000000));
        }
        else
        {
            g.setColour (juce::Colour (0x50000000));
        }

        g.fillPath (tick);
    }
}

//==============================================================================
void QuelvarLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto dx = juce::jmin (width, 2);
    const auto dy = juce::jmin (height, 2);

    g.setColour (juce::Colour (0xff000000));
    g.fillRect (dx, dy, width - dx, height - dy);

    // The face sits up and left of its shadow, and sinks halfway into it while pressed.
    const auto shift = shouldDrawButtonAsDown ? -1 : -2;

    g.setColour (juce::Colour (0xff505050));
    g.fillRect (dx + shift, dy + shift, width - dx, height - dy);
}

void QuelvarLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                         bool, bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    const auto font = getTextButtonFont (button, height);
    g.setFont (font);
    g.setColour (juce::Colour (button.isEnabled() ? 0xffa0a0a0 : 0xffffffff));

    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) height * 0.3f));
    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);

    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    if (textWidth > 0)
    {
        const auto shift = shouldDrawButtonAsDown ? 3 : 1;

        g.drawFittedText (button.getButtonText(),
                          leftIndent + shift, yIndent + shift, textWidth, height - yIndent * 2 - 4,
                          juce::Justification::centred, 2, 0.0f);
    }
}
