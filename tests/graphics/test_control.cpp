// The control base: paint steps, input hook order, focus and Tab, scaling,
// docking, background switches, and the component base.
#include "graphics/customcomponent.h"
#include "graphics/customcontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using K = TKyrVexGraphicsOperationKind;

namespace {

// Each hook that the tests drive appends one line to Log, and the public flags decide what the
// wheel, key and drag hooks report back, so a test can both steer the hooks and check the order in
// which they ran.
class ProbeControl : public TKyrVexCustomControl
{
public:
    explicit ProbeControl(QWidget* AParent = nullptr)
        : TKyrVexCustomControl(AParent)
    {
        // A fixed 100 by 50 size gives the paint rectangle that the paint tests expect.
        resize(100, 50);
    }

    // Tests compare the whole list, so both the order and the count of hook calls are checked.
    QStringList Log;
    // The value the wheel hook writes back into AHandled.
    bool HandleWheel = false;
    // The key code a key hook sets to 0 to consume it; ConsumeInDialogKey picks whether the
    // dialog-key hook or the key-down hook does so.
    quint16 ConsumeKey = 0;
    bool ConsumeInDialogKey = false;
    // One pair per ChangeDPIScale call, holding the numerator and denominator it received.
    QList<std::pair<int, int>> DPIChanges;


protected:
    // Draws one red rounded rectangle covering x 10 to 60 and y 10 to 30; the pixel checks at (30,
    // 20) fall inside it.
    void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect) override
    {
        Log << QStringLiteral("Draw %1x%2").arg(ARect.width()).arg(ARect.height());
        AGraphics.Fill().SetColor(255);
        AGraphics.DrawRoundRectangle(QRectF(10, 10, 50, 20), 4);
    }
    void HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float AX, float AY) override
    {
        Log << QStringLiteral("down %1 %2 %3,%4").arg(AButton).arg(AShift.toInt()).arg(AX).arg(AY);
    }
    void HandleMouseMove(TKyrVexShiftState, float AX, float AY) override
    {
        Log << QStringLiteral("move %1,%2").arg(AX).arg(AY);
    }
    void HandleMouseUp(TKyrVexMouseButton AButton, TKyrVexShiftState, float AX, float AY) override
    {
        Log << QStringLiteral("up %1 %2,%3").arg(AButton).arg(AX).arg(AY);
    }
    void HandleDblClick(float AX, float AY) override { Log << QStringLiteral("dbl %1,%2").arg(AX).arg(AY); }
    void HandleMouseWheel(TKyrVexShiftState AShift, int ADelta, bool& AHandled) override
    {
        // The incoming AHandled is logged so the wheel test can check that it starts false.
        Log << QStringLiteral("wheel %1 %2 %3").arg(AShift.toInt()).arg(ADelta).arg(AHandled);
        AHandled = HandleWheel;
    }
    void HandleDialogKey(quint16& AKey, TKyrVexShiftState) override
    {
        Log << QStringLiteral("dialog %1").arg(AKey);
        if (ConsumeInDialogKey && AKey == ConsumeKey)
            AKey = 0;
    }
    void HandleKeyDown(quint16& AKey, TKyrVexShiftState AShift) override
    {
        Log << QStringLiteral("keydown %1 %2").arg(AKey).arg(AShift.toInt());
        if (!ConsumeInDialogKey && AKey == ConsumeKey)
            AKey = 0;
    }
    void HandleKeyPress(QChar& AKey) override { Log << QStringLiteral("press %1").arg(AKey); }
    void HandleKeyUp(quint16& AKey, TKyrVexShiftState) override { Log << QStringLiteral("keyup %1").arg(AKey); }
    void ChangeDPIScale(int ANumerator, int ADenominator) override { DPIChanges.append({ANumerator, ADenominator}); }
    void HandleMouseEnter() override { Log << QStringLiteral("enter"); }
    void HandleMouseLeave() override { Log << QStringLiteral("leave"); }
    void HandleDragOver(QObject* ASource, QPointF APoint, bool& AAccept) override
    {
        Log << QStringLiteral("dragover %1 %2,%3").arg(ASource != nullptr).arg(APoint.x()).arg(APoint.y());
        // AcceptDrag decides whether a drag over the control is accepted.
        AAccept = AcceptDrag;
    }
    void HandleDragDrop(QObject*, QPointF APoint) override
    {
        Log << QStringLiteral("drop %1,%2").arg(APoint.x()).arg(APoint.y());
    }

public:
    bool AcceptDrag = false;
};

void SendMouse(QWidget& AWidget, QEvent::Type AType, QPointF APosition,
               Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    // After a release no button is held any more, so the buttons mask is empty even though the
    // event's button is still the left one.
    const Qt::MouseButtons buttons = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(AType, APosition, AWidget.mapToGlobal(APosition), Qt::LeftButton, buttons, AModifiers);
    QCoreApplication::sendEvent(&AWidget, &event);
}

void SendKey(QWidget& AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
             const QString& AText = {})
{
    // Sends a press and then a release with the same text; only a non-empty text leads to the
    // key-press hook.
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QCoreApplication::sendEvent(&AWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QCoreApplication::sendEvent(&AWidget, &release);
}

} // namespace

// The paint runs OnBeforeDraw, Draw and OnAfterDraw in that order. Before Draw's own shapes come
// the white background fill over the whole client rectangle and the silver frame.
TEST(ControlPaint, StepsRunInOrderOnTheRecordingSurface)
{
    ProbeControl control;
    control.OnBeforeDraw = [&](QObject* ASender, TKyrVexGraphics&, const QRectF& ARect, bool&) {
        EXPECT_EQ(ASender, &control);
        EXPECT_EQ(ARect, QRectF(0, 0, 100, 50));
        control.Log << QStringLiteral("before");
    };
    control.OnAfterDraw = [&](QObject*, TKyrVexGraphics&, const QRectF&) { control.Log << QStringLiteral("after"); };
    const TKyrVexGraphicsRecording recording = KyrVexRecordControl(control);
    EXPECT_EQ(control.Log, (QStringList{"before", "Draw 100x50", "after"}));
    ASSERT_GE(recording.Operations().size(), 3);
    const TKyrVexGraphicsOperation& background = recording.Operations()[0];
    EXPECT_EQ(background.Kind, K::FillRect);
    EXPECT_EQ(background.Rect, QRectF(0, 0, 100, 50));
    EXPECT_EQ(background.Fill.Color, gcWhite);
    EXPECT_EQ(recording.Operations()[1].Kind, K::DrawRect);
    EXPECT_EQ(recording.Operations()[1].Stroke.Color, gcSilver);
    const auto bars = recording.Filter(K::FillRoundRect);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0].Fill.Color, 255);
}

// Setting ADefaultDraw to false in OnBeforeDraw leaves out the background, Draw and OnAfterDraw,
// so the recording stays empty.
TEST(ControlPaint, DefaultDrawFalsePaintsNothingAndSkipsTheAfterEvent)
{
    ProbeControl control;
    bool afterRaised = false;
    control.OnBeforeDraw = [](QObject*, TKyrVexGraphics&, const QRectF&, bool& ADefaultDraw) { ADefaultDraw = false; };
    control.OnAfterDraw = [&](QObject*, TKyrVexGraphics&, const QRectF&) { afterRaised = true; };
    const TKyrVexGraphicsRecording recording = KyrVexRecordControl(control);
    EXPECT_TRUE(recording.IsEmpty()) << recording.Dump().toStdString();
    EXPECT_FALSE(afterRaised);
    EXPECT_TRUE(control.Log.isEmpty());
}

TEST(ControlPaint, BackgroundUsesTheControlColourAndItsSwitches)
{
    ProbeControl control;
    control.SetColor(0x00FF00);
    auto recording = KyrVexRecordControl(control);
    EXPECT_EQ(recording.Operations()[0].Fill.Color, 0x00FF00);

    // Disabling the background also resets Color to clBtnFace and leaves out both the fill and the
    // frame. EnableFill brings back only the fill, EnableBackground then brings back the frame,
    // and DisableStroke removes the frame again.
    control.DisableBackground();
    EXPECT_EQ(control.Color(), clBtnFace);
    recording = KyrVexRecordControl(control);
    EXPECT_EQ(recording.Count(K::FillRect), 0);
    EXPECT_EQ(recording.Count(K::DrawRect), 0);

    control.EnableFill();
    recording = KyrVexRecordControl(control);
    EXPECT_EQ(recording.Count(K::FillRect), 1);
    EXPECT_EQ(recording.Count(K::DrawRect), 0);
    control.EnableBackground();
    recording = KyrVexRecordControl(control);
    EXPECT_EQ(recording.Count(K::DrawRect), 1);
    control.DisableStroke();
    recording = KyrVexRecordControl(control);
    EXPECT_EQ(recording.Count(K::DrawRect), 0);
}

// Painting must not fire OnChanged on the control's fill or stroke. Unbuffered painting creates no
// bitmap canvas, while buffered painting creates exactly one per grab; both produce the same
// pixels.
TEST(ControlPaint, PaintingNotifiesNoAppearanceObjectAndAllocatesNoImageUnbuffered)
{
    ProbeControl control;
    int notifications = 0;
    control.Fill().OnChanged = [&](QObject*) { ++notifications; };
    control.Stroke().OnChanged = [&](QObject*) { ++notifications; };
    const int bitmaps = TKyrVexGraphics::BitmapCanvasCount();
    const QPixmap shot = control.grab();
    EXPECT_EQ(TKyrVexGraphics::BitmapCanvasCount(), bitmaps);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(shot.toImage().pixel(30, 20), qRgb(255, 0, 0));

    control.SetBufferedPainting(true);
    const QPixmap buffered = control.grab();
    EXPECT_EQ(TKyrVexGraphics::BitmapCanvasCount(), bitmaps + 1);
    EXPECT_EQ(buffered.toImage().pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(notifications, 0);
}

TEST(ControlPaint, RecordingCanAlsoRender)
{
    ProbeControl control;
    QImage image;
    // Passing an image makes the recording also render. (80, 40) lies outside the rounded
    // rectangle, so it shows the white background.
    const TKyrVexGraphicsRecording recording = KyrVexRecordControl(control, &image);
    EXPECT_EQ(recording.Count(K::FillRoundRect), 1);
    ASSERT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(80, 40), qRgb(255, 255, 255));
}

// Following the style takes Color from the palette's Base and the stroke from Mid: (10, 20, 30) in
// BGR order is 0x1E140A. Leaving the style restores the colour set before, 0x00FF00, and the
// gcSilver stroke.
TEST(ControlStyle, FollowingTheStyleTakesItsColoursAndLeavingRestoresThem)
{
    ProbeControl control;
    QPalette palette = control.palette();
    palette.setColor(QPalette::Base, QColor(10, 20, 30));
    palette.setColor(QPalette::Mid, QColor(40, 50, 60));
    control.setPalette(palette);
    control.SetColor(0x00FF00);
    control.SetAdaptToStyle(true);
    EXPECT_TRUE(control.AdaptedToStyle());
    EXPECT_EQ(control.Color(), 0x1E140A);
    EXPECT_EQ(control.Stroke().Color(), 0x3C3228);
    control.SetAdaptToStyle(false);
    EXPECT_EQ(control.Color(), 0x00FF00);
    EXPECT_EQ(control.Stroke().Color(), gcSilver);
    const TKyrVexStyleColors defaults = control.StyleColors();
    EXPECT_EQ(defaults.ButtonFill, 0xE1E1E1);
    EXPECT_EQ(defaults.SelectionFill, 0xFBF1E5);
    EXPECT_EQ(defaults.SelectionStroke, 0xB17F3C);
}

// The opaque-paint attribute is kept only while the control is neither transparent nor without a
// fill.
TEST(ControlPaint, OpaquePaintingUnlessTransparent)
{
    ProbeControl control;
    EXPECT_TRUE(control.testAttribute(Qt::WA_OpaquePaintEvent));
    control.SetTransparent(true);
    EXPECT_FALSE(control.testAttribute(Qt::WA_OpaquePaintEvent));
    control.SetTransparent(false);
    control.DisableFill();
    EXPECT_FALSE(control.testAttribute(Qt::WA_OpaquePaintEvent));
}

// Qt reports a double click as press, release, double click, release. The double-click hook runs
// first and is followed by a second down, without Shift this time, so the internal down event is
// raised twice and the internal double-click event once.
TEST(ControlInput, MouseHooksGetFloatPositionsAndTheDoubleClickComesFirst)
{
    ProbeControl control;
    int internalDown = 0;
    int internalDbl = 0;
    control.OnInternalMouseDown = [&](QObject*) { ++internalDown; };
    control.OnInternalDblClick = [&](QObject*) { ++internalDbl; };
    // What Qt delivers for a double click: press, release, double click, release.
    SendMouse(control, QEvent::MouseButtonPress, QPointF(10.5, 20.25), Qt::ShiftModifier);
    SendMouse(control, QEvent::MouseButtonRelease, QPointF(10.5, 20.25));
    SendMouse(control, QEvent::MouseButtonDblClick, QPointF(10.5, 20.25));
    SendMouse(control, QEvent::MouseButtonRelease, QPointF(10.5, 20.25));
    SendMouse(control, QEvent::MouseMove, QPointF(11, 21));
    EXPECT_EQ(control.Log, (QStringList{"down 0 1 10.5,20.25", "up 0 10.5,20.25", "dbl 10.5,20.25",
                                        "down 0 0 10.5,20.25", "up 0 10.5,20.25", "move 11,21"}));
    EXPECT_EQ(internalDown, 2);
    EXPECT_EQ(internalDbl, 1);
}

// AHandled starts false on every call, and the event is accepted only when the hook sets it to
// true. Ctrl shows as 4 in the logged shift state.
TEST(ControlInput, WheelHandledStartsFalseAndDecidesAcceptance)
{
    ProbeControl control;
    const auto wheel = [&](Qt::KeyboardModifiers AModifiers) {
        QWheelEvent event(QPointF(5, 5), control.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          AModifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&control, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel(Qt::ControlModifier));
    control.HandleWheel = true;
    EXPECT_TRUE(wheel(Qt::NoModifier));
    EXPECT_EQ(control.Log, (QStringList{"wheel 4 -120 0", "wheel 0 -120 0"}));
}

// Each key runs the dialog-key hook, then key down with the virtual key code (F2 is 113), then key
// press only when the key has text, and finally key up.
TEST(ControlInput, KeysRunDialogKeyThenKeyDownThenKeyPress)
{
    ProbeControl control;
    SendKey(control, Qt::Key_F2);
    SendKey(control, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    SendKey(control, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(control.Log, (QStringList{"dialog 113", "keydown 113 0", "keyup 113", "dialog 65", "keydown 65 0",
                                        "press a", "keyup 65", "dialog 40", "keydown 40 4", "keyup 40"}));
}

TEST(ControlInput, EnterLeaveAndDragHooks)
{
    ProbeControl control;
    // The drag-enter event also runs the drag-over hook, and its result decides acceptance. A drag
    // without a source widget passes a null source, logged as 0.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&control, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&control, &leave);

    QMimeData data;
    QDragEnterEvent refused(QPoint(7, 8), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &refused);
    EXPECT_FALSE(refused.isAccepted());
    control.AcceptDrag = true;
    QDragEnterEvent accepted(QPoint(7, 8), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    QDragMoveEvent move(QPoint(8, 9), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &move);
    QDropEvent drop(QPointF(9, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &drop);
    EXPECT_EQ(control.Log, (QStringList{"enter", "leave", "dragover 0 7,8", "dragover 0 7,8", "dragover 0 8,9",
                                        "drop 9,10"}));
}

// Qt keys map to virtual key codes. The keypad modifier turns digit 5 (53) into the numeric-pad
// code 101, and a key that is not known gives 0.
TEST(ControlInput, VirtualKeyTable)
{
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        quint16 Expected;
    } cases[] = {{Qt::Key_F2, {}, 113},         {Qt::Key_Tab, {}, 9},       {Qt::Key_Left, {}, 37},
                 {Qt::Key_Down, {}, 40},        {Qt::Key_Return, {}, 13},   {Qt::Key_Escape, {}, 27},
                 {Qt::Key_Delete, {}, 46},      {Qt::Key_Z, {}, 90},        {Qt::Key_5, {}, 53},
                 {Qt::Key_5, Qt::KeypadModifier, 101}, {Qt::Key_Plus, Qt::KeypadModifier, 107},
                 {Qt::Key_PageDown, {}, 34},    {Qt::Key_Home, {}, 36},     {Qt::Key_unknown, {}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KyrVexVirtualKey(c.Key, c.Modifiers), c.Expected) << c.Key;
}

class ControlFocus : public ::testing::Test
{
protected:
    // Showing the window lets focus and Tab move for real. Second refuses focus, and First starts
    // with it.
    ControlFocus()
    {
        Window.resize(300, 100);
        for (auto* control : {&First, &Second, &Third})
            control->setParent(&Window);
        Second.SetAllowFocus(false);
        Window.show();
        First.setFocus();
    }
    QWidget Window;
    ProbeControl First;
    ProbeControl Second;
    ProbeControl Third;
};

// Tab goes through First's dialog-key and key-down hooks before the focus moves, and it skips
// Second, which does not allow focus; Backtab comes back the same way.
TEST_F(ControlFocus, TabSkipsAControlThatDoesNotAllowFocus)
{
    ASSERT_EQ(Window.focusWidget(), &First);
    SendKey(First, Qt::Key_Tab);
    EXPECT_EQ(Window.focusWidget(), &Third);
    EXPECT_EQ(First.Log.mid(0, 2), (QStringList{"dialog 9", "keydown 9 0"}));
    SendKey(Third, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Window.focusWidget(), &First);
    EXPECT_FALSE(Second.CanFocus());
    EXPECT_TRUE(Third.CanFocus());
}

// Zeroing Tab in key down keeps the focus. Zeroing it in the dialog-key hook keeps the focus as
// well and also skips key down, so only the dialog and key-up lines are logged.
TEST_F(ControlFocus, AHookThatConsumesTabKeepsTheFocus)
{
    First.ConsumeKey = VK_TAB;
    SendKey(First, Qt::Key_Tab);
    EXPECT_EQ(Window.focusWidget(), &First);
    First.ConsumeInDialogKey = true;
    First.Log.clear();
    SendKey(First, Qt::Key_Tab);
    EXPECT_EQ(Window.focusWidget(), &First);
    EXPECT_EQ(First.Log, (QStringList{"dialog 9", "keyup 9"}));
}

// Values are scaled by numerator/96 and rounded half away from zero: 30 × 120/96 = 37.5 gives 38,
// -37.5 gives -38, and 2 × 120/96 = 2.5 gives 3. The double overload does not round. ChangeScale
// passes its pair on to ChangeDPIScale, and a zero denominator gives -1.
TEST(ControlScale, ScalePaintValueRoundsHalfAwayFromZero)
{
    const struct {
        int Numerator;
        int Value;
        int Expected;
    } cases[] = {{144, 30, 45}, {120, 30, 38}, {96, 30, 30}, {120, -30, -38}, {144, 7, 11}, {120, 2, 3}};
    for (const auto& c : cases) {
        ProbeControl control;
        control.ChangeScale(c.Numerator, 96);
        EXPECT_EQ(control.ScalePaintValue(c.Value), c.Expected) << c.Numerator << ' ' << c.Value;
        EXPECT_EQ(control.ScaleResourceValue(c.Value), c.Expected);
    }
    ProbeControl control;
    control.ChangeScale(120, 96);
    EXPECT_DOUBLE_EQ(control.ScalePaintValue(30.0), 37.5);
    EXPECT_EQ(control.DPIChanges, (QList<std::pair<int, int>>{{120, 96}}));
    EXPECT_EQ(KyrVexMulDiv(5, 3, 0), -1);
}

// Without a scale change both factors are 1, so values pass through unchanged.
TEST(ControlScale, FactorsStayOneUnderQtScaling)
{
    ProbeControl control;
    EXPECT_FLOAT_EQ(control.PaintScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(control.ResourceScaleFactor(), 1.0f);
    EXPECT_EQ(control.ScalePaintValue(17), 17);
}

// Top and bottom docks are laid out first, then left docks ordered by position, with creation
// order breaking ties, and the client takes what is left. Within the 400 by 300 parent, left takes
// x 0 to 100 and right x 100 to 150 between y 30 and 280, so the client gets 250 by 250. Hiding or
// resizing a docked control lays the rest out again at once.
TEST(ControlDocking, SidesThenClientByPositionThenCreationOrder)
{
    QWidget parent;
    parent.resize(400, 300);
    ProbeControl top(&parent);
    top.resize(10, 30);
    top.SetAlign(alTop);
    ProbeControl client(&parent);
    client.SetAlign(alClient);
    ProbeControl right(&parent);
    right.resize(50, 10);
    right.SetAlign(alLeft);
    ProbeControl left(&parent);
    left.resize(100, 10);
    left.SetAlign(alLeft);
    EXPECT_EQ(right.geometry(), QRect(0, 30, 50, 270)); // creation order first
    // Moving a docked control past its neighbour reorders the side by position.
    right.move(300, 30);
    ProbeControl bottom(&parent);
    bottom.resize(10, 20);
    bottom.SetAlign(alBottom);
    EXPECT_EQ(top.geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(bottom.geometry(), QRect(0, 280, 400, 20));
    EXPECT_EQ(left.geometry(), QRect(0, 30, 100, 250));
    EXPECT_EQ(right.geometry(), QRect(100, 30, 50, 250));
    EXPECT_EQ(client.geometry(), QRect(150, 30, 250, 250));

    parent.show();
    parent.resize(600, 400);
    EXPECT_EQ(client.geometry(), QRect(150, 30, 450, 350));
    right.hide();
    EXPECT_EQ(client.geometry(), QRect(100, 30, 500, 350));
    left.resize(200, 10);
    EXPECT_EQ(client.geometry(), QRect(200, 30, 400, 350));
    EXPECT_EQ(left.height(), 350);
}

// Check-box and radio pictures are 16 by 16 and differ by state, while a button picture takes the
// size it is asked for.
TEST(ControlPictures, CheckBoxPicturesPerState)
{
    ProbeControl control;
    const QImage unchecked = control.GetCheckBoxBitmap(false, false, true);
    const QImage checked = control.GetCheckBoxBitmap(true, false, true);
    EXPECT_EQ(unchecked.size(), QSize(16, 16));
    EXPECT_NE(unchecked, checked);
    EXPECT_EQ(control.GetRadioButtonBitmap(true, false, true).size(), QSize(16, 16));
    EXPECT_EQ(control.GetButtonBitmap(40, 20, false, false, true).size(), QSize(40, 20));
}

// A component stays invisible whatever is set, and its bounds keep the position but always force a
// 26 by 26 size, also after loading. The owner passed in becomes its parent.
TEST(Component, InvisibleAtRunTimeAndAlways26By26)
{
    QObject owner;
    TKyrVexCustomComponent component(&owner);
    component.SetVisible(true);
    EXPECT_FALSE(component.Visible());
    EXPECT_FALSE(component.setProperty("Visible", true) && component.property("Visible").toBool());
    component.SetBounds(40, 50, 300, 200);
    EXPECT_EQ(component.Left(), 40);
    EXPECT_EQ(component.Top(), 50);
    EXPECT_EQ(component.Width(), 26);
    EXPECT_EQ(component.Height(), 26);
    component.BeginLoading();
    component.EndLoading();
    EXPECT_FALSE(component.Visible());
    EXPECT_EQ(component.parent(), &owner);
}
