/*
 * Records drawing calls instead of rendering them, so tests can check what a component painted.
 * Each draw call appends an Op that carries the current fill and font. Paths, rectangles, glyph
 * origins and image transforms are already mapped into context coordinates through the transform
 * on top of a stack of States. saveState and restoreState push and pop that stack. Clipping is
 * ignored except for an image clip, which turns a later fillAll into an alphaImage record.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A graphics context that draws nothing and keeps a list of what it was asked to draw,
    in the context's own coordinates: filled and stroked paths, rectangles, ellipses,
    glyph runs and images filled through their alpha channel (which is how a DropShadow
    reaches the context).
*/
class RecordingGraphicsContext final : public juce::LowLevelGraphicsContext
{
public:
    // One recorded call; only the fields its kind uses are set, and the rest keep their defaults.
    struct Op
    {
        enum class Kind { fillPath, strokePath, fillRect, fillEllipse, fillAll, alphaImage, image, glyphs };

        Kind kind;
        juce::FillType fill;
        juce::Path path;                                // already in context coordinates
        // Built with a thickness of 0 so that ops which stroke nothing still hold a value here.
        juce::PathStrokeType stroke { 0.0f };
        juce::Rectangle<float> rect;
        juce::Image image;
        juce::AffineTransform transform;                // image to context
        juce::Font font { juce::FontOptions{} };
        std::vector<juce::Point<float>> glyphPositions; // baseline origins, context coordinates
    };

    // Appended in call order and never cleared by the context itself.
    std::vector<Op> ops;

    //==============================================================================
    bool isVectorDevice() const override                                { return false; }

    void setOrigin (juce::Point<int> o) override
    {
        // The translation acts first and the existing transform after it. With nothing else
        // applied, setOrigin(10, 5) makes a point at (0, 0) record as (10, 5).
        state().transform = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (state().transform);
    }

    // Same order as setOrigin: the new transform acts on local points before everything set
    // earlier.
    void addTransform (const juce::AffineTransform& t) override         { state().transform = t.followedBy (state().transform); }
    float getPhysicalPixelScaleFactor() const override                  { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>&) override         { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override    {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}

    // The image and its transform into context coordinates live in the current state. The clip
    // therefore lasts until restoreState drops that state, and any fillAll in between records it.
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
    {
        state().alphaImage = image;
        state().alphaImageTransform = t.followedBy (state().transform);
    }

    bool clipRegionIntersects (const juce::Rectangle<int>&) override    { return true; }

    // Large enough that nothing the tests draw is ever cut.
    juce::Rectangle<int> getClipBounds() const override                 { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override                                   { return false; }

    // Copies the top state, so changes made after saving can be undone by restoreState.
    void saveState() override                                           { stack.push_back (stack.back()); }

    void restoreState() override
    {
        // The bottom state is never popped, so state() always has an element even after an
        // unmatched restoreState.
        if (stack.size() > 1)
            stack.pop_back();
    }

    // Layers get no compositing here; only their state is scoped.
    void beginTransparencyLayer (float) override                        { saveState(); }
    void endTransparencyLayer() override                                { restoreState(); }

    void setFill (const juce::FillType& f) override                     { state().fill = f; }
    // Opacity changes the stored fill, so every op recorded later carries it until the state is
    // restored.
    void setOpacity (float o) override                                  { state().fill.setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    //==============================================================================
    void fillAll() override
    {
        // Inside an image clip, a fillAll stands for painting through that image's alpha. It is
        // recorded as the image with its transform rather than as a plain fill.
        if (state().alphaImage.isValid())
        {
            auto& op = add (Op::Kind::alphaImage);
            op.image = state().alphaImage;
            op.transform = state().alphaImageTransform;
            return;
        }

        add (Op::Kind::fillAll);
    }

    // The flag for replacing existing content is ignored, and the rectangle is recorded like a
    // float one.
    void fillRect (const juce::Rectangle<int>& r, bool) override        { fillRect (r.toFloat()); }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        // The rectangle is stored as its bounding box under the transform, so a rotated rectangle
        // becomes the upright one that encloses it.
        add (Op::Kind::fillRect).rect = r.transformedBy (state().transform);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        // Records one fillRect op per rectangle, in the list's order.
        for (auto& r : list)
            fillRect (r);
    }

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        auto& op = add (Op::Kind::fillPath);
        op.path = p;
        // The call's own transform is applied before the state's, so the stored path needs no
        // further mapping.
        op.path.applyTransform (t.followedBy (state().transform));
    }

    void strokePath (const juce::Path& p, const juce::PathStrokeType& s, const juce::AffineTransform& t) override
    {
        auto& op = add (Op::Kind::strokePath);
        op.path = p;
        op.path.applyTransform (t.followedBy (state().transform));
        op.stroke = s;
    }

    void fillEllipse (const juce::Rectangle<float>& r) override
    {
        add (Op::Kind::fillEllipse).rect = r.transformedBy (state().transform);
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        auto& op = add (Op::Kind::image);
        op.image = image;
        op.transform = t.followedBy (state().transform);
    }

    void drawLine (const juce::Line<float>& line) override
    {
        juce::Path p;
        // A line becomes a filled path one unit thick, so it shows up as a fillPath op with no
        // stroke.
        p.addLineSegment (line, 1.0f);
        fillPath (p, {});
    }

    void setFont (const juce::Font& f) override                         { state().font = f; }
    const juce::Font& getFont() override                                { return state().font; }

    void drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform& t) override
    {
        auto& op = add (Op::Kind::glyphs);
        op.transform = t.followedBy (state().transform);

        // Glyphs and positions are paired only up to the shorter span. Only the positions are
        // kept, mapped through the combined transform; the glyph numbers are dropped.
        for (size_t i = 0; i < glyphs.size() && i < positions.size(); ++i)
            op.glyphPositions.push_back (positions[i].transformedBy (op.transform));
    }

    uint64_t getFrameId() const override                                { return 0; }

private:
    // The part of the context that saveState and restoreState keep and bring back as a unit.
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        juce::Font font { juce::FontOptions{} };
        juce::Image alphaImage;
        juce::AffineTransform alphaImageTransform;
    };

    State& state()                { return stack.back(); }
    const State& state() const    { return stack.back(); }

    // Each op starts with the current fill and font, so a test can check how every shape was
    // painted.
    Op& add (Op::Kind kind)
    {
        ops.push_back ({ kind, state().fill });
        ops.back().font = state().font;
        return ops.back();
    }

    std::vector<State> stack { State{} };
};
