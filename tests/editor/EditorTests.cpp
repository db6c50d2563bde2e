/*
 * Tests the plugin editor through its processor and a HostRecorder that is registered as a
 * processor listener before the editor is created. SetUp requires exactly three ParameterSlider
 * children, in the order amount, center and algo, and then clears needsUpdate, so each test sees
 * only the flags raised after that point. Knobs pick up parameter values only when the editor's
 * timer callback runs, which `tick` calls directly; drags and clicks come from the support
 * helpers. After each user action the tests check what reached `host.changes`, `host.gestures` and
 * `needsUpdate`. The snapshot tests render the window at 1x and find drawn text and shapes by
 * pixel brightness.
 */
#include "EditorTestSupport.h"
#include "HostView.h"

namespace
{
using namespace editor_test;
using brenmark_test::hostView;

// Lets DragCase keep its modifiers as plain ints, which are only turned into ModifierKeys when a
// drag runs.
juce::ModifierKeys keys (int flags)    { return juce::ModifierKeys (flags); }

// Raw modifier flags, so the cases can combine them with `|`, as in `ctrl | alt | command`.
constexpr auto alt = juce::ModifierKeys::altModifier;
constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
constexpr auto shift = juce::ModifierKeys::shiftModifier;
constexpr auto command = juce::ModifierKeys::commandModifier;

class EditorTest : public testing::Test
{
protected:
    // The ASSERTs end SetUp early if the editor or any of its children has an unexpected type, and
    // gtest then skips the test body.
    void SetUp() override
    {
        processor.addListener (&host);
        // createEditor returns a base-class pointer, so a wrong editor type becomes null here and
        // the next ASSERT catches it.
        editor.reset (dynamic_cast<BrenmarkAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        ASSERT_EQ (editor->getNumChildComponents(), 3);

        for (int i = 0; i < 3; ++i)
        {
            knobs[i] = dynamic_cast<ParameterSlider*> (editor->getChildComponent (i));
            ASSERT_NE (knobs[i], nullptr);
        }

        processor.needsUpdate = false;
    }

    // The editor goes first, so the processor still has the recorder attached while the editor is
    // destroyed.
    void TearDown() override
    {
        editor.reset();
        processor.removeListener (&host);
    }

    // Calls the editor's callback through its juce::Timer base, so each test decides exactly when
    // the knobs are refreshed and does not wait for real time.
    void tick()    { static_cast<juce::Timer&> (*editor).timerCallback(); }

    int indexOf (juce::AudioProcessorParameter* parameter) const    { return parameter->getParameterIndex(); }

    BrenmarkAudioProcessor processor;
    HostRecorder host;
    std::unique_ptr<BrenmarkAudioProcessorEditor> editor;
    std::array<ParameterSlider*, 3> knobs {};
    // These references are bound to the array slots, not to their contents, so they stay correct
    // when SetUp runs a second time and fills the array again.
    ParameterSlider*& amount = knobs[0];
    ParameterSlider*& center = knobs[1];
    ParameterSlider*& algo = knobs[2];
};

//==============================================================================
TEST_F (EditorTest, KnobsAreBoundInOrderAndLaidOut)
{
    // Fixed 350 by 230 window; OpensAsAFixedSizeWindow checks that the same holds for a real
    // desktop peer.
    EXPECT_EQ (editor->getWidth(), 350);
    EXPECT_EQ (editor->getHeight(), 230);
    EXPECT_FALSE (editor->isResizable());

    EXPECT_EQ (amount->parameter, processor.amountParam);
    EXPECT_EQ (center->parameter, processor.centerParam);
    EXPECT_EQ (algo->parameter, processor.algoParam);

    EXPECT_EQ (amount->getBounds(), juce::Rectangle<int> (40, 70, 130, 130));
    EXPECT_EQ (center->getBounds(), juce::Rectangle<int> (165, 130, 70, 70));
    EXPECT_EQ (algo->getBounds(), juce::Rectangle<int> (240, 130, 70, 70));

    for (auto* knob : knobs)
    {
        EXPECT_TRUE (knob->isVisible());
        EXPECT_EQ (&knob->getLookAndFeel(), &editor->getLookAndFeel());
        EXPECT_NE (dynamic_cast<QuelvarLookAndFeel*> (&knob->getLookAndFeel()), nullptr);
    }

    // The knob areas that the look-and-feel is given: the text box is taken off the bottom.
    EXPECT_EQ (amount->getLookAndFeel().getSliderLayout (*amount).sliderBounds, juce::Rectangle<int> (0, 0, 130, 110));
    // A 100-wide box centred under the 130-wide amount knob starts at x = (130 - 100) / 2 = 15 and
    // sits in the bottom 20 rows, at y = 130 - 20 = 110; the 70-wide knobs get a box across their
    // full width.
    EXPECT_EQ (amount->getLookAndFeel().getSliderLayout (*amount).textBoxBounds, juce::Rectangle<int> (15, 110, 100, 20));
    EXPECT_EQ (center->getLookAndFeel().getSliderLayout (*center).sliderBounds, juce::Rectangle<int> (0, 0, 70, 50));
    EXPECT_EQ (center->getLookAndFeel().getSliderLayout (*center).textBoxBounds, juce::Rectangle<int> (0, 50, 70, 20));
}

// Before the first tick every knob shows 0, and its text matches the parameter's own text for 0.
// The 33 ms interval gives roughly 30 refreshes per second.
TEST_F (EditorTest, KnobsStandAtZeroUntilTheFirstTick)
{
    for (auto* knob : knobs)
    {
        EXPECT_EQ (knob->getValue(), 0.0);
        EXPECT_EQ (knob->getTextFromValue (knob->getValue()), juce::String (knob->parameter->valueToText (0.0f)));
    }

    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);

    tick();

    // These first-tick values match the defaults that EditorResetTest restores. Copying them into
    // the knobs must not be reported to the host or raise needsUpdate.
    EXPECT_EQ (amount->getValue(), 0.5);
    EXPECT_EQ (center->getValue(), (double) 0.392f);
    EXPECT_EQ (algo->getValue(), 0.0);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FALSE (processor.needsUpdate.load());
}

// The first tick takes the knobs off 0, so that the second tick is what carries the host's new
// values. Nothing may echo those values back: no host changes and no gestures.
TEST_F (EditorTest, HostChangesReachTheKnobsAtTheNextTickWithoutEcho)
{
    tick();

    hostView (*processor.amountParam).setValue (0.8f);
    hostView (*processor.centerParam).setValue (0.1f);
    hostView (*processor.algoParam).setValue (0.25f);
    EXPECT_EQ (amount->getValue(), 0.5) << "nothing pushes a change to the window";

    tick();

    EXPECT_EQ (amount->getValue(), (double) 0.8f);
    EXPECT_EQ (center->getValue(), (double) 0.1f);
    EXPECT_EQ (algo->getValue(), 0.25);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_EQ (host.gestures, 0);
    EXPECT_FALSE (processor.needsUpdate.load());
}

TEST_F (EditorTest, AlgorithmKnobShowsTheNearerOfItsTwoPositions)
{
    struct Case { float value; double shown; };

    for (const auto& c : { Case { 0.0f, 0.0 }, Case { 0.1f, 0.0 }, Case { 0.124f, 0.0 }, Case { 0.125f, 0.25 },
                           Case { 0.25f, 0.25 }, Case { 0.6f, 0.25 }, Case { 1.0f, 0.25 } })
    {
        hostView (*processor.algoParam).setValue (c.value);
        tick();
        EXPECT_EQ (algo->getValue(), c.shown) << c.value;
        EXPECT_EQ (processor.algoParam->get(), c.value) << "the parameter keeps its value";
    }

    EXPECT_TRUE (host.changes.empty());
}

// Uses the editor's real timer instead of `tick`. A 5 second one-shot stops the loop as a
// backstop, and Poll checks every 5 ms and stops it as soon as the amount knob shows 0.8. If the
// timer never ran, the final EXPECT fails after the backstop fires.
TEST_F (EditorTest, RealTimerRefreshesTheKnobs)
{
    hostView (*processor.amountParam).setValue (0.8f);

    // Run the message loop until the editor's own timer has copied the value in.
    juce::Timer::callAfterDelay (5000, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });

    // Holds a reference to the knob, so it must not outlive `amount`; it lives only for the length
    // of this test body.
    struct Poll final : juce::Timer
    {
        explicit Poll (juce::Slider& s) : knob (s)    { startTimer (5); }

        void timerCallback() override
        {
            if (knob.getValue() == (double) 0.8f)
                juce::MessageManager::getInstance()->stopDispatchLoop();
        }

        juce::Slider& knob;
    } poll (*amount);

    juce::MessageManager::getInstance()->runDispatchLoop();

    EXPECT_EQ (amount->getValue(), (double) 0.8f);
    EXPECT_TRUE (host.changes.empty());
}

//==============================================================================
struct DragCase
{
    // Used as the test's printed name and as its gtest suffix.
    const char* name;
    // Index into `knobs`: 0 is amount, 1 is center, 2 is algo.
    int knob;
    int pressModifiers;
    // Modifiers held during the drag, passed to dragUp as nullopt when absent.
    std::optional<int> dragModifiers;
    // Drag positions as used by the cases: upward pixels from the press point, so 125 gives 0.5 of
    // the range at 250 pixels per full range, and a negative entry moves below the start.
    std::vector<float> distances;
    double expected;
};

// gtest calls this to print a case by its name instead of dumping its bytes.
void PrintTo (const DragCase& c, std::ostream* os)    { *os << c.name; }

class EditorDragTest : public EditorTest,
                       public testing::WithParamInterface<DragCase> {};

// No tick runs first, so every knob starts at 0. `seen` records each value change the knob
// reports, and the host must receive exactly those values, in the same order and for this
// parameter's index.
TEST_P (EditorDragTest, DragSetsTheParameterWithHostNotification)
{
    const auto& c = GetParam();
    auto* knob = knobs[(size_t) c.knob];

    const auto drag = c.dragModifiers.has_value() ? std::optional<juce::ModifierKeys> (keys (*c.dragModifiers))
                                                  : std::nullopt;

    auto* parameter = knob->parameter;
    std::vector<double> seen;
    knob->onValueChange = [&] { seen.push_back (knob->getValue()); };

    dragUp (*knob, c.distances, keys (c.pressModifiers), drag);

    EXPECT_NEAR (knob->getValue(), c.expected, 1.0e-9);
    // The parameter and the knob agree after the drag, compared at float precision.
    EXPECT_EQ (parameter->get(), (float) knob->getValue());
    EXPECT_EQ (processor.needsUpdate.load(), ! seen.empty()) << "raised by every change, and only by one";

    // Every change of the knob reached the host, and nothing else did.
    ASSERT_EQ (host.changes.size(), seen.size());

    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ (host.changes[i].index, indexOf (parameter));
        EXPECT_EQ (host.changes[i].value, (float) seen[i]);
    }

    EXPECT_EQ (host.gestures, 0);
}

// Worked numbers: alt gives 2500 pixels per full range, so 250 pixels give 0.1 and 1250 give 0.5.
// The algorithm knob's range is 0 to 0.25 over 250 pixels, so 124 pixels give 0.124, which stays
// at 0, and 126 give 0.126, which snaps to 0.25.
INSTANTIATE_TEST_SUITE_P (Drags, EditorDragTest, testing::Values (
    DragCase { "AmountFullRangeIn250Pixels",        0, 0, {}, { 100.0f, 250.0f }, 1.0 },
    DragCase { "AmountHalfRangeIn125Pixels",        0, 0, {}, { 125.0f }, 0.5 },
    DragCase { "AmountStopsAtTheTop",               0, 0, {}, { 400.0f }, 1.0 },
    DragCase { "AmountDownFromTheBottomStaysAt0",   0, 0, {}, { 50.0f, -80.0f }, 0.0 },
    DragCase { "CenterFullRangeIn250Pixels",        1, 0, {}, { 250.0f }, 1.0 },
    DragCase { "AmountFullRangeIn2500WithAlt",      0, alt, {}, { 2500.0f }, 1.0 },
    DragCase { "AmountTenthIn250WithAlt",           0, alt, {}, { 250.0f }, 0.1 },
    DragCase { "CenterFullRangeIn2500WithAlt",      1, alt, {}, { 1000.0f, 2500.0f }, 1.0 },
    // The keys at the press decide; pressing or releasing Alt in the drag changes nothing.
    DragCase { "AltPressedDuringDragIgnored",       0, 0, alt, { 125.0f }, 0.5 },
    DragCase { "AltReleasedDuringDragIgnored",      0, alt, 0, { 1250.0f }, 0.5 },
    // No modifier switches to velocity-sensitive dragging.
    DragCase { "CtrlDuringDragStaysAbsolute",       0, 0, ctrl, { 10.0f, 60.0f, 125.0f }, 0.5 },
    DragCase { "CtrlAltCommandStaysAbsolute",       0, 0, ctrl | alt | command, { 3.0f, 125.0f }, 0.5 },
    DragCase { "ShiftStaysAbsolute",                1, shift, {}, { 30.0f, 50.0f }, 0.2 },
    // Ctrl with another key is no reset click: it starts an ordinary drag.
    DragCase { "CtrlShiftPressStartsADrag",         0, ctrl | shift, {}, { 50.0f }, 0.2 },
    DragCase { "CtrlAltPressStartsAFineDrag",       0, ctrl | alt, {}, { 500.0f }, 0.2 },
    // The mode knob snaps to the nearer of its positions: it switches at half its distance.
    DragCase { "AlgorithmStaysBeforeHalfway",       2, 0, {}, { 124.0f }, 0.0 },
    DragCase { "AlgorithmSwitchesPastHalfway",      2, 0, {}, { 126.0f }, 0.25 },
    DragCase { "AlgorithmNeverPassesItsTop",        2, 0, {}, { 250.0f, 600.0f }, 0.25 },
    DragCase { "AlgorithmStaysBeforeHalfwayAlt",    2, alt, {}, { 1249.0f }, 0.0 },
    DragCase { "AlgorithmSwitchesPastHalfwayAlt",   2, alt, {}, { 1251.0f }, 0.25 }),
    [] (const auto& info) { return std::string (info.param.name); });

// The drag crosses halfway at 130 and becomes 0.25, holds it through 200, drops back below halfway
// at 100, and 124 still stays at 0. Only the two real switches are sent to the host, not every
// mouse move.
TEST_F (EditorTest, AlgorithmDragSendsOnlyRealChanges)
{
    dragUp (*algo, { 50.0f, 100.0f, 130.0f, 200.0f, 100.0f, 124.0f });

    // 0 -> 0.25 past halfway, back to 0 below it.
    ASSERT_EQ (host.changes.size(), 2u);
    EXPECT_EQ (host.changes[0].value, 0.25f);
    EXPECT_EQ (host.changes[1].value, 0.0f);
    EXPECT_EQ (processor.algoParam->get(), 0.0f);
}

//==============================================================================
class EditorResetTest : public EditorTest,
                        public testing::WithParamInterface<bool> {};

TEST_P (EditorResetTest, ResetsToTheParametersDefault)
{
    // false resets with a ctrl-click, true with a double-click; the suite names them after this
    // value.
    const bool byDoubleClick = GetParam();
    const double defaults[] = { 0.5, (double) 0.392f, 0.0 };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto* knob = knobs[i];
        SCOPED_TRACE (knob->parameter->getParameterID());

        // 200 pixels take each knob well off its default, for example amount to 0.8. The ASSERT
        // makes sure the reset that follows has something to undo.
        dragUp (*knob, { 200.0f });
        ASSERT_NE (knob->getValue(), defaults[i]);

        // Clears what the drag left behind, so the checks below see only what the reset itself
        // caused.
        processor.needsUpdate = false;
        host.clear();

        if (byDoubleClick)
            doubleClick (*knob);
        else
            click (*knob, keys (ctrl));

        EXPECT_EQ (knob->getValue(), defaults[i]);
        EXPECT_EQ (knob->parameter->get(), (float) defaults[i]);
        // The reset may send more than one change; only the last must carry the default value.
        ASSERT_FALSE (host.changes.empty());
        EXPECT_EQ (host.changes.back().index, indexOf (knob->parameter));
        EXPECT_EQ (host.changes.back().value, (float) defaults[i]);
        EXPECT_TRUE (processor.needsUpdate.load());
        EXPECT_EQ (host.gestures, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Clicks, EditorResetTest, testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "DoubleClick" : "CtrlClick"; });

// After the tick the knob is at 0.5, and a click with no modifier must neither move it nor notify
// the host.
TEST_F (EditorTest, PlainClickChangesNothing)
{
    tick();
    click (*amount, {});

    EXPECT_EQ (amount->getValue(), 0.5);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FALSE (processor.needsUpdate.load());
}

// The editor must ignore a slider that is not one of its knobs, and a call with a null slider. The
// stranger is unregistered before it goes out of scope.
TEST_F (EditorTest, SliderThatIsNotAKnobIsIgnored)
{
    juce::Slider stranger;
    stranger.addListener (editor.get());
    stranger.setValue (3.0);

    editor->sliderValueChanged (nullptr);

    EXPECT_TRUE (host.changes.empty());
    EXPECT_FALSE (processor.needsUpdate.load());
    stranger.removeListener (editor.get());
}

// 40 pixels set the amount to 40 / 250 = 0.16. Calling SetUp again builds a fresh editor, which
// shows 0 until its first tick and then shows the kept value.
TEST_F (EditorTest, ReopenedEditorShowsTheCurrentValuesAfterItsFirstTick)
{
    dragUp (*amount, { 40.0f });
    const auto value = processor.amountParam->get();

    editor.reset();
    SetUp();

    EXPECT_EQ (amount->getValue(), 0.0);
    tick();
    EXPECT_EQ (amount->getValue(), (double) value);
}

TEST_F (EditorTest, OpensAsAFixedSizeWindow)
{
    // A real peer is needed to read the native window's size and style flags; the editor leaves
    // the desktop before TearDown destroys it.
    editor->addToDesktop (0);
    editor->setVisible (true);

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_EQ (peer->getBounds().getWidth(), 350);
    EXPECT_EQ (peer->getBounds().getHeight(), 230);
    EXPECT_EQ (peer->getStyleFlags() & juce::ComponentPeer::windowIsResizable, 0);

    editor->removeFromDesktop();
}

//==============================================================================
/** The window rendered at 1x: the background, the header bar, the labels and the knobs. */
class EditorSnapshotTest : public EditorTest
{
protected:
    // The tick puts the parameters' values into the knobs before the snapshot is taken.
    void SetUp() override
    {
        EditorTest::SetUp();
        tick();
        image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    juce::Colour at (int x, int y) const    { return image.getPixelAt (x, y); }

    /** The bounds of the pixels within an area that pass a test. */
    juce::Rectangle<int> inkBounds (juce::Rectangle<int> area, std::function<bool (juce::Colour)> isInk) const
    {
        juce::Rectangle<int> ink;
        // Makes the first match start the bounds instead of uniting it with the default rectangle
        // at the origin.
        bool any = false;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isInk (at (x, y)))
                {
                    const juce::Rectangle<int> pixel (x, y, 1, 1);
                    ink = any ? ink.getUnion (pixel) : pixel;
                    any = true;
                }

        return ink;
    }

    juce::Image image;
};

// Brightness thresholds that separate text from the background: the 0x303030 grey has a brightness
// of about 0x30 / 255 ≈ 0.19, so the black version text is found below 0.12, and the title and
// labels above it.
bool isLabelInk (juce::Colour c)      { return c.getBrightness() > 0.6f; }
bool isTitleInk (juce::Colour c)      { return c.getBrightness() > 0.3f; }
bool isVersionInk (juce::Colour c)    { return c.getBrightness() < 0.12f; }
bool isGrey (juce::Colour c)          { return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue(); }

// Rows 0 to 27 are the black header, and row 28 (point 3, 28) is already background grey.
TEST_F (EditorSnapshotTest, BackgroundAndHeaderBar)
{
    ASSERT_EQ (image.getWidth(), 350);
    ASSERT_EQ (image.getHeight(), 230);

    for (auto p : { juce::Point<int> (2, 60), juce::Point<int> (347, 60), juce::Point<int> (2, 227),
                    juce::Point<int> (347, 227), juce::Point<int> (200, 100), juce::Point<int> (3, 28) })
        EXPECT_EQ (at (p.x, p.y), juce::Colour (0xff303030)) << p.toString();

    // 28 rows of black, title aside.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (349, 0), juce::Point<int> (3, 27),
                    juce::Point<int> (349, 27), juce::Point<int> (3, 14), juce::Point<int> (346, 14) })
        EXPECT_EQ (at (p.x, p.y), juce::Colour (0xff000000)) << p.toString();
}

// The box centre is (7 + 350) / 2 = 178.5. The title must sit in rows 6 to 22, and the version
// text is searched for in rows 28 to 43.
TEST_F (EditorSnapshotTest, TitleAndVersionAreCentredRightOfTheMargin)
{
    // Centred in the box from x = 7 to the right edge, not in the whole width.
    const auto boxCentre = (7.0 + 350.0) / 2.0;

    const auto title = inkBounds ({ 0, 0, 350, 28 }, isTitleInk);
    ASSERT_FALSE (title.isEmpty());
    EXPECT_NEAR (title.toDouble().getCentreX(), boxCentre, 2.0);
    EXPECT_GE (title.getY(), 6);
    EXPECT_LE (title.getBottom(), 6 + 17);
    EXPECT_GT (title.getWidth(), 120) << "the whole title is drawn";

    // Black on the dark grey, starting on the header's last row.
    const auto version = inkBounds ({ 0, 28, 350, 16 }, isVersionInk);
    ASSERT_FALSE (version.isEmpty());
    EXPECT_NEAR (version.toDouble().getCentreX(), boxCentre, 2.0);
    EXPECT_LE (version.getBottom(), 27 + 17);
    EXPECT_GT (version.getWidth(), 100);
}

TEST_F (EditorSnapshotTest, LabelsSitCentredAboveTheirKnobs)
{
    struct Case { const char* name; juce::Rectangle<int> box; };

    for (const auto& c : { Case { "Amount", { 40, 55, 130, 17 } },
                           Case { "Center", { 165, 115, 70, 17 } },
                           Case { "Algorithm", { 240, 115, 70, 17 } } })
    {
        SCOPED_TRACE (c.name);
        // The search area is the label box grown by 6 pixels on every side, with 8 taken off the
        // bottom. For Amount it runs from y = 49 to 70, so it stops at the knob's top edge, while
        // ink that strays outside the box is still found.
        const auto ink = inkBounds (c.box.expanded (6, 6).withTrimmedBottom (8), isLabelInk);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_TRUE (c.box.contains (ink)) << ink.toString();
        EXPECT_NEAR (ink.toDouble().getCentreX(), c.box.toDouble().getCentreX(), 2.0);
    }
}

// Each centre is the middle of the area above the text box, plus 6; for amount that is (40 +
// 130/2, 70 + 110/2 + 6) = (105, 131). The radii, 44 and 20, match the KnobGeometry cases.
TEST_F (EditorSnapshotTest, KnobsAreDrawnInTheirPlaces)
{
    // Centres 6 pixels below the middle of each knob's area above its text box.
    struct Case { juce::Point<int> centre; int radius; };

    for (const auto& c : { Case { { 40 + 65, 70 + 55 + 6 }, 44 },
                           Case { { 165 + 35, 130 + 25 + 6 }, 20 },
                           Case { { 240 + 35, 130 + 25 + 6 }, 20 } })
    {
        SCOPED_TRACE (c.centre.toString());

        // The grey body, lighter above the centre than below it.
        const auto middle = at (c.centre.x, c.centre.y);
        // The body gradient runs between 0xa0 and 0x70 grey, so the centre pixel must lie strictly
        // between them.
        EXPECT_TRUE (isGrey (middle));
        EXPECT_GT (middle.getRed(), 0x70);
        EXPECT_LT (middle.getRed(), 0xa0);
        EXPECT_GT (at (c.centre.x - c.radius / 4, c.centre.y - c.radius / 2).getRed(),
                   at (c.centre.x - c.radius / 4, c.centre.y + c.radius / 2).getRed());

        // Background beyond the ring, in the corners of the knob's square.
        EXPECT_EQ (at (c.centre.x - c.radius - 3, c.centre.y + c.radius + 1), juce::Colour (0xff303030));
    }
}

// Takes the last Label child of each knob as its value box and checks its text, its 14.4 font
// height (the float 14.4 read as a double), and that the box shows visible ink at its position in
// the editor.
TEST_F (EditorSnapshotTest, ValueBoxesShowTheParametersText)
{
    for (auto* knob : knobs)
    {
        juce::Label* box = nullptr;

        for (auto* child : knob->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                box = label;

        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), juce::String (knob->parameter->valueToText (knob->parameter->get())));
        EXPECT_EQ ((double) box->getLookAndFeel().getLabelFont (*box).getHeight(), 14.40000057220459);

        const auto area = box->getBounds() + knob->getPosition();
        const auto ink = inkBounds (area, [] (juce::Colour c) { return c.getBrightness() > 0.35f; });
        EXPECT_FALSE (ink.isEmpty()) << "text drawn in " << area.toString();
    }
}

} // namespace
