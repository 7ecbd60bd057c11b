/*
 * Builds, once each, the class descriptions through which the Gantt chart's option objects are
 * stored and restored by property name: each property gets a name, a kind, a getter and, unless
 * read-only, a setter working on the live object. Each description is a function-local static
 * filled by a callback on first use. Nested objects such as fills, strokes, fonts and whole
 * appearance groups point at their own class's description, so one description serves every
 * property of that type. The helper templates turn typed getter and setter pairs into the
 * builder's few scalar types, and the task list options also register the column class.
 */
#include "persistence/chartoptionsjson.h"

#include "chart/ganttchartappearance.h"
#include "chart/ganttchartinteraction.h"
#include "chart/gantttasklistoptions.h"
#include "chart/gantttimelineoptions.h"
#include "persistence/classinfo.h"

#include <QBuffer>

namespace {

using K = TKyrVexPropertyKind;
using L = QLatin1StringView;
using TKind = TKyrVexClassKind;

// Builder<T> adds properties of T to the TKyrVexClassInfo it is constructed with.
template <class T>
using Builder = TKyrVexClassBuilder<T>;

// Typed scalar properties through a getter and a setter of the object (or of its base C).
template <class T, class C, class V>
void Int(Builder<T>& ABuilder, const char* AName, V (C::*AGet)() const, void (C::*ASet)(V))
{
    // The value goes out widened to qint64 and comes back cast to the setter's own type V, so one
    // helper serves every integral pair, including members declared on a base class C.
    ABuilder.template Scalar<qint64>(
        AName, K::Integer, [AGet](const T& o) { return qint64((o.*AGet)()); },
        [ASet](T& o, qint64 v) { (o.*ASet)(V(v)); });
}

template <class T, class C>
void Bool(Builder<T>& ABuilder, const char* AName, bool (C::*AGet)() const, void (C::*ASet)(bool))
{
    // Only the member pointers are captured, so the description holds no object and can be shared
    // by all instances.
    ABuilder.template Scalar<bool>(AName, K::Boolean, [AGet](const T& o) { return (o.*AGet)(); },
                                   [ASet](T& o, bool v) { (o.*ASet)(v); });
}

template <class T, class C>
void Color(Builder<T>& ABuilder, const char* AName, TColor (C::*AGet)() const, void (C::*ASet)(TColor))
{
    // Colours are stored under the Color kind as their integer value, converted through qint64
    // both ways.
    ABuilder.template Scalar<qint64>(AName, K::Color, [AGet](const T& o) { return qint64((o.*AGet)()); },
                                     [ASet](T& o, qint64 v) { (o.*ASet)(TColor(v)); });
}

template <class T, class C, class S>
void String(Builder<T>& ABuilder, const char* AName, QString (C::*AGet)() const, void (C::*ASet)(S))
{
    // The setter may take QString by value or by const reference (S); the builder always hands it
    // a const QString.
    ABuilder.template Scalar<QString>(AName, K::String, [AGet](const T& o) { return (o.*AGet)(); },
                                      [ASet](T& o, const QString& v) { (o.*ASet)(v); });
}

template <class T, class C, class V>
void Float(Builder<T>& ABuilder, const char* AName, V (C::*AGet)() const, void (C::*ASet)(V))
{
    // Real values such as the view dates travel as double and are cast back to V on reading.
    ABuilder.template Scalar<double>(AName, K::Float, [AGet](const T& o) { return double((o.*AGet)()); },
                                     [ASet](T& o, double v) { (o.*ASet)(V(v)); });
}

// An enumeration; values outside the names are ignored on reading.
template <class T, class C, class E>
void Enum(Builder<T>& ABuilder, const char* AName, std::vector<QLatin1StringView> ANames, E (C::*AGet)() const,
          void (C::*ASet)(E))
{
    // The name count is taken first because the names are moved into the builder on the next line.
    const qint64 count = qint64(ANames.size());
    ABuilder.Named(AName, K::Enumeration, std::move(ANames), [AGet](const T& o) { return qint64((o.*AGet)()); },
                   [ASet, count](T& o, qint64 v) {
                       // The stored number is the enumerator's value, so the names must follow E's
                       // order; for a fill's Kind, 0 to 3 map to gfkNone through gfkTexture, while
                       // 4 or -1 leave the kind as it was.
                       if (v >= 0 && v < count)
                           (o.*ASet)(E(v));
                   });
}

QByteArray PictureBytes(const TKyrVexGraphicsPicture& APicture)
{
    // An empty picture is written as empty bytes.
    if (APicture.IsEmpty())
        return {};
    // Vector pictures keep their SVG document; bitmaps are encoded as PNG in memory through a
    // QBuffer.
    if (APicture.IsVector())
        return APicture.SvgDocument();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    APicture.Image().save(&buffer, "PNG");
    return bytes;
}

template <class T, class C>
void Picture(Builder<T>& ABuilder, const char* AName, const TKyrVexGraphicsPicture& (C::*AGet)() const,
             void (C::*ASet)(const TKyrVexGraphicsPicture&))
{
    // Pictures are written through PictureBytes and read back by handing the stored bytes to
    // FromData.
    ABuilder.template Scalar<QByteArray>(AName, K::Picture, [AGet](const T& o) { return PictureBytes((o.*AGet)()); },
                                         [ASet](T& o, const QByteArray& v) {
                                             (o.*ASet)(TKyrVexGraphicsPicture::FromData(v));
                                         });
}

// The lambda returns a reference to the sub-object the named accessor gives, so nested objects are
// read and written in place; being generic, it works on const and non-const objects alike.
#define KYRVEX_MEMBER(Name) [](auto& AObject) -> auto& { return AObject.Name(); }

template <class T, class Access>
void Fill(Builder<T>& ABuilder, const char* AName, Access AAccess)
{
    // Fill, Stroke and Font each add a nested object property that uses the one shared description
    // of that type, reached through AAccess.
    ABuilder.template Object<TKyrVexGraphicsFill>(AName, KyrVexGraphicsFillObjectClass(), AAccess);
}

template <class T, class Access>
void Stroke(Builder<T>& ABuilder, const char* AName, Access AAccess)
{
    ABuilder.template Object<TKyrVexGraphicsStroke>(AName, KyrVexGraphicsStrokeObjectClass(), AAccess);
}

template <class T, class Access>
void Font(Builder<T>& ABuilder, const char* AName, Access AAccess)
{
    ABuilder.template Object<TKyrVexGraphicsFont>(AName, KyrVexGraphicsFontObjectClass(), AAccess);
}

void DescribeFill(TKyrVexClassInfo& AClass)
{
    using T = TKyrVexGraphicsFill;
    Builder<T> b(AClass);
    Color(b, "Color", &T::Color, &T::SetColor);
    Color(b, "ColorMirror", &T::ColorMirror, &T::SetColorMirror);
    Color(b, "ColorMirrorTo", &T::ColorMirrorTo, &T::SetColorMirrorTo);
    Color(b, "ColorTo", &T::ColorTo, &T::SetColorTo);
    Enum(b, "Kind", {L("gfkNone"), L("gfkSolid"), L("gfkGradient"), L("gfkTexture")}, &T::Kind, &T::SetKind);
    // Events are listed by name only, with no getter or setter, so they carry no value.
    b.Event("OnChanged");
    Enum(b, "Orientation", {L("gfoHorizontal"), L("gfoVertical"), L("gfoCustom")}, &T::Orientation,
         &T::SetOrientation);
    Picture(b, "Texture", &T::Texture, &T::SetTexture);
    // The texture mode names run in enum order: 0 is gtmOriginal, 4 is gtmTile.
    Enum(b, "TextureMode", {L("gtmOriginal"), L("gtmFit"), L("gtmStretch"), L("gtmCenter"), L("gtmTile")},
         &T::TextureMode, &T::SetTextureMode);
}

void DescribeStroke(TKyrVexClassInfo& AClass)
{
    using T = TKyrVexGraphicsStroke;
    Builder<T> b(AClass);
    Color(b, "Color", &T::Color, &T::SetColor);
    // Six stroke kinds, 0 gskNone through 5 gskDashDotDot; any other stored number is ignored.
    Enum(b, "Kind", {L("gskNone"), L("gskSolid"), L("gskDash"), L("gskDot"), L("gskDashDot"), L("gskDashDotDot")},
         &T::Kind, &T::SetKind);
    b.Event("OnChanged");
    Float(b, "Width", &T::Width, &T::SetWidth);
}

// The height in pixels is the font's size; Size (points at 96 dpi) is written for other
// readers and not read back, since a round trip through whole points can move the height
// by a pixel. The platform members the font does not have are written with fixed values.
void DescribeFont(TKyrVexClassInfo& AClass)
{
    using T = TKyrVexGraphicsFont;
    Builder<T> b(AClass);
    // Charset, Orientation, Pitch, Quality and IsFMX are fixed read-only values, written out but
    // never applied when reading.
    b.ReadOnly<qint64>("Charset", K::Integer, [](const T&) { return qint64(1); });
    Color(b, "Color", &T::Color, &T::SetColor);
    Int(b, "Height", &T::Height, &T::SetHeight);
    String(b, "Name", &T::Name, &T::SetName);
    b.ReadOnly<qint64>("Orientation", K::Integer, [](const T&) { return qint64(0); });
    b.ReadOnly<qint64>("Pitch", K::Enumeration, [](const T&) { return qint64(0); });
    b.ReadOnly<qint64>("Quality", K::Enumeration, [](const T&) { return qint64(0); });
    b.ReadOnly<qint64>("Size", K::Integer, [](const T& f) { return qint64(f.Size()); });
    b.ReadOnly<bool>("IsFMX", K::Boolean, [](const T&) { return false; });
    // The style set is kept as its flags' integer value; on reading only the low four bits, as
    // many as there are names, are kept, so 0x13 becomes 0x3.
    b.Named("Style", K::Set, {L("fsBold"), L("fsItalic"), L("fsUnderline"), L("fsStrikeOut")},
            [](const T& f) { return qint64(f.Style().toInt()); },
            [](T& f, qint64 v) { f.SetStyle(TKyrVexFontStyles::fromInt(int(v & 0xF))); });
}

const TKyrVexClassInfo& ItemAppearanceClass()
{
    using T = TKyrVexGanttItemAppearance;
    // Built on the first call and then shared by the chart appearance's default, parent and
    // unscheduled item appearances.
    static const TKyrVexClassInfo cls(L("TKyrVexGanttItemAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        // On reading, the corners are masked with gcAllCorners, so bits outside the four corners
        // are dropped.
        b.Named("Corners", K::Set, {L("gcTopLeft"), L("gcTopRight"), L("gcBottomLeft"), L("gcBottomRight")},
                [](const T& a) { return qint64(a.Corners().toInt()); },
                [](T& a, qint64 v) { a.SetCorners(TKyrVexGraphicsCorners::fromInt(int(v & gcAllCorners.toInt()))); });
        Fill(b, "Fill", KYRVEX_MEMBER(Fill));
        Font(b, "Font", KYRVEX_MEMBER(Font));
        b.Event("OnChanged");
        Fill(b, "ProgressFill", KYRVEX_MEMBER(ProgressFill));
        Stroke(b, "ProgressStroke", KYRVEX_MEMBER(ProgressStroke));
        // Rounding goes through Int, widened to qint64 on writing and cast back to the getter's
        // type on reading.
        Int(b, "Rounding", &T::Rounding, &T::SetRounding);
        Stroke(b, "Stroke", KYRVEX_MEMBER(Stroke));
    });
    return cls;
}

const TKyrVexClassInfo& AppearanceOptionsClass()
{
    using T = TKyrVexGanttChartAppearanceOptions;
    // Holds only booleans, each a getter and setter pair on the options object, plus the change
    // event.
    static const TKyrVexClassInfo cls(L("TKyrVexGanttChartAppearanceOptions"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        Bool(b, "DrawHoverItem", &T::DrawHoverItem, &T::SetDrawHoverItem);
        Bool(b, "DrawParentTasks", &T::DrawParentTasks, &T::SetDrawParentTasks);
        Bool(b, "DrawSelectionGrip", &T::DrawSelectionGrip, &T::SetDrawSelectionGrip);
        Bool(b, "DrawTaskName", &T::DrawTaskName, &T::SetDrawTaskName);
        Bool(b, "DrawTasksByState", &T::DrawTasksByState, &T::SetDrawTasksByState);
        Bool(b, "DrawUnscheduledTasks", &T::DrawUnscheduledTasks, &T::SetDrawUnscheduledTasks);
        b.Event("OnChanged");
        Bool(b, "ShowProgress", &T::ShowProgress, &T::SetShowProgress);
        Bool(b, "UseDefaultAppearance", &T::UseDefaultAppearance, &T::SetUseDefaultAppearance);
        Bool(b, "UseParentAppearance", &T::UseParentAppearance, &T::SetUseParentAppearance);
    });
    return cls;
}

const TKyrVexClassInfo& GripAppearanceClass()
{
    using T = TKyrVexGanttItemGripAppearance;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttItemGripAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        // DrawShape stores 0 for circles and 1 for a line; other numbers leave the shape
        // unchanged.
        Enum(b, "DrawShape", {L("igsCircles"), L("igsLine")}, &T::DrawShape, &T::SetDrawShape);
        Fill(b, "Fill", KYRVEX_MEMBER(Fill));
        b.Event("OnChanged");
        Stroke(b, "Stroke", KYRVEX_MEMBER(Stroke));
    });
    return cls;
}

const TKyrVexClassInfo& TimeLineAppearanceClass()
{
    using T = TKyrVexGanttTimeLineAppearance;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTimeLineAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        Fill(b, "ActiveFill", KYRVEX_MEMBER(ActiveFill));
        Color(b, "CurrentTimeLineColor", &T::CurrentTimeLineColor, &T::SetCurrentTimeLineColor);
        Fill(b, "Fill", KYRVEX_MEMBER(Fill));
        Int(b, "GroupHeight", &T::GroupHeight, &T::SetGroupHeight);
        Fill(b, "HeaderFill", KYRVEX_MEMBER(HeaderFill));
        Stroke(b, "HeaderStroke", KYRVEX_MEMBER(HeaderStroke));
        Fill(b, "HolidayFill", KYRVEX_MEMBER(HolidayFill));
        Font(b, "HolidayFont", KYRVEX_MEMBER(HolidayFont));
        Stroke(b, "HorizontalStroke", KYRVEX_MEMBER(HorizontalStroke));
        Fill(b, "HoverFill", KYRVEX_MEMBER(HoverFill));
        Stroke(b, "HoverStroke", KYRVEX_MEMBER(HoverStroke));
        Fill(b, "InActiveFill", KYRVEX_MEMBER(InActiveFill));
        b.Event("OnChanged");
        Fill(b, "SelectedFill", KYRVEX_MEMBER(SelectedFill));
        Stroke(b, "SelectedStroke", KYRVEX_MEMBER(SelectedStroke));
        // The selection grip nests a whole grip appearance, described by GripAppearanceClass
        // rather than by a plain fill, stroke or font.
        b.Object<TKyrVexGanttItemGripAppearance>("SelectionGripAppearance", GripAppearanceClass(),
                                                 KYRVEX_MEMBER(SelectionGripAppearance));
        Int(b, "SizeAreaWidth", &T::SizeAreaWidth, &T::SetSizeAreaWidth);
        Stroke(b, "Stroke", KYRVEX_MEMBER(Stroke));
        Font(b, "TimeFont", KYRVEX_MEMBER(TimeFont));
        Font(b, "TimeGroupFont", KYRVEX_MEMBER(TimeGroupFont));
        Int(b, "TimeLineUnitWidth", &T::TimeLineUnitWidth, &T::SetTimeLineUnitWidth);
        Stroke(b, "VerticalStroke", KYRVEX_MEMBER(VerticalStroke));
        Stroke(b, "VerticalSubStroke", KYRVEX_MEMBER(VerticalSubStroke));
    });
    return cls;
}

const TKyrVexClassInfo& TaskListAppearanceClass()
{
    using T = TKyrVexGanttTaskListAppearance;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTaskListAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        // Both icons are pictures, so they are stored as SVG or PNG bytes through PictureBytes.
        Picture(b, "CollapseIcon", &T::CollapseIcon, &T::SetCollapseIcon);
        Picture(b, "ExpandIcon", &T::ExpandIcon, &T::SetExpandIcon);
        Fill(b, "Fill", KYRVEX_MEMBER(Fill));
        Font(b, "Font", KYRVEX_MEMBER(Font));
        Fill(b, "HeaderFill", KYRVEX_MEMBER(HeaderFill));
        Font(b, "HeaderFont", KYRVEX_MEMBER(HeaderFont));
        Stroke(b, "HeaderStroke", KYRVEX_MEMBER(HeaderStroke));
        Fill(b, "HoverFill", KYRVEX_MEMBER(HoverFill));
        Color(b, "HoverFontColor", &T::HoverFontColor, &T::SetHoverFontColor);
        Stroke(b, "HoverStroke", KYRVEX_MEMBER(HoverStroke));
        Int(b, "LevelIndent", &T::LevelIndent, &T::SetLevelIndent);
        Stroke(b, "LineStroke", KYRVEX_MEMBER(LineStroke));
        b.Event("OnChanged");
        Fill(b, "SelectedFill", KYRVEX_MEMBER(SelectedFill));
        Color(b, "SelectedFontColor", &T::SelectedFontColor, &T::SetSelectedFontColor);
        Stroke(b, "SelectedStroke", KYRVEX_MEMBER(SelectedStroke));
        Stroke(b, "Stroke", KYRVEX_MEMBER(Stroke));
    });
    return cls;
}

const std::vector<QLatin1StringView>& IndicatorNames()
{
    // Returned by reference; Enum copies the list because it takes its names by value.
    static const std::vector<QLatin1StringView> names{L("siCircle"), L("siCircles"), L("siLine"),
                                                      L("siSquare"), L("siSquares"), L("siImage")};
    return names;
}

const TKyrVexClassInfo& SplitterAppearanceClass()
{
    using T = TKyrVexGanttSplitterAppearance;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttSplitterAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        Fill(b, "DownFill", KYRVEX_MEMBER(DownFill));
        Stroke(b, "DownStroke", KYRVEX_MEMBER(DownStroke));
        Fill(b, "Fill", KYRVEX_MEMBER(Fill));
        Fill(b, "HoverFill", KYRVEX_MEMBER(HoverFill));
        Stroke(b, "HoverStroke", KYRVEX_MEMBER(HoverStroke));
        // Indicator indexes IndicatorNames: 0 is siCircle and 5 is siImage.
        Enum(b, "Indicator", IndicatorNames(), &T::Indicator, &T::SetIndicator);
        Fill(b, "IndicatorDownFill", KYRVEX_MEMBER(IndicatorDownFill));
        Stroke(b, "IndicatorDownStroke", KYRVEX_MEMBER(IndicatorDownStroke));
        Fill(b, "IndicatorFill", KYRVEX_MEMBER(IndicatorFill));
        Fill(b, "IndicatorHoverFill", KYRVEX_MEMBER(IndicatorHoverFill));
        Stroke(b, "IndicatorHoverStroke", KYRVEX_MEMBER(IndicatorHoverStroke));
        Int(b, "IndicatorMargin", &T::IndicatorMargin, &T::SetIndicatorMargin);
        Stroke(b, "IndicatorStroke", KYRVEX_MEMBER(IndicatorStroke));
        b.Event("OnChanged");
        Bool(b, "ShowIndicator", &T::ShowIndicator, &T::SetShowIndicator);
        Stroke(b, "Stroke", KYRVEX_MEMBER(Stroke));
    });
    return cls;
}

const TKyrVexClassInfo& ColumnClass()
{
    using T = TKyrVexGanttTaskListColumn;
    // Columns are described as collection items, unlike the persistent option objects, because
    // they are reached through the Columns collection of the task list options.
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTaskListColumn"), TKind::CollectionItem, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        String(b, "HeaderText", &T::HeaderText, &T::SetHeaderText);
        Enum(b, "HorizontalTextAlign", {L("gtaCenter"), L("gtaLeading"), L("gtaTrailing")}, &T::HorizontalTextAlign,
             &T::SetHorizontalTextAlign);
        Int(b, "MinimumWidth", &T::MinimumWidth, &T::SetMinimumWidth);
        String(b, "Name", &T::Name, &T::SetName);
        // Tag uses the Int64 kind and passes the qint64 straight through, without the cast to a
        // getter type that Int applies.
        b.Scalar<qint64>("Tag", K::Int64, [](const T& o) { return o.Tag(); }, [](T& o, qint64 v) { o.SetTag(v); });
        Int(b, "Width", &T::Width, &T::SetWidth);
    });
    return cls;
}

} // namespace

const TKyrVexClassInfo& KyrVexGraphicsFillObjectClass()
{
    // These three public descriptions are the ones Fill, Stroke and Font refer to, so every nested
    // fill, stroke and font in all classes shares one.
    static const TKyrVexClassInfo cls(L("TKyrVexGraphicsFill"), TKind::Persistent, nullptr, DescribeFill);
    return cls;
}

const TKyrVexClassInfo& KyrVexGraphicsStrokeObjectClass()
{
    static const TKyrVexClassInfo cls(L("TKyrVexGraphicsStroke"), TKind::Persistent, nullptr, DescribeStroke);
    return cls;
}

const TKyrVexClassInfo& KyrVexGraphicsFontObjectClass()
{
    static const TKyrVexClassInfo cls(L("TKyrVexGraphicsFont"), TKind::Persistent, nullptr, DescribeFont);
    return cls;
}

const TKyrVexClassInfo& KyrVexGanttChartAppearanceClass()
{
    using T = TKyrVexGanttChartAppearance;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttChartAppearance"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        // DefaultItemAppearance, DefaultParentAppearance and UnscheduledItemAppearance all use
        // ItemAppearanceClass, built once on its first call.
        b.Object<TKyrVexGanttItemAppearance>("DefaultItemAppearance", ItemAppearanceClass(),
                                             KYRVEX_MEMBER(DefaultItemAppearance));
        b.Object<TKyrVexGanttItemAppearance>("DefaultParentAppearance", ItemAppearanceClass(),
                                             KYRVEX_MEMBER(DefaultParentAppearance));
        Stroke(b, "DependencyLine", KYRVEX_MEMBER(DependencyLine));
        Int(b, "HeaderHeight", &T::HeaderHeight, &T::SetHeaderHeight);
        Int(b, "ItemHeight", &T::ItemHeight, &T::SetItemHeight);
        b.Event("OnChanged");
        // The chart appearance lists two events, OnChanged and OnTaskListWidthSet; neither stores
        // a value.
        b.Event("OnTaskListWidthSet");
        b.Object<TKyrVexGanttChartAppearanceOptions>("Options", AppearanceOptionsClass(), KYRVEX_MEMBER(Options));
        b.Object<TKyrVexGanttSplitterAppearance>("SplitterAppearance", SplitterAppearanceClass(),
                                                 KYRVEX_MEMBER(SplitterAppearance));
        Int(b, "SplitterWidth", &T::SplitterWidth, &T::SetSplitterWidth);
        b.Object<TKyrVexGanttTaskListAppearance>("TaskListAppearance", TaskListAppearanceClass(),
                                                 KYRVEX_MEMBER(TaskListAppearance));
        Int(b, "TaskListWidth", &T::TaskListWidth, &T::SetTaskListWidth);
        b.Object<TKyrVexGanttTimeLineAppearance>("TimeLineAppearance", TimeLineAppearanceClass(),
                                                 KYRVEX_MEMBER(TimeLineAppearance));
        b.Object<TKyrVexGanttItemAppearance>("UnscheduledItemAppearance", ItemAppearanceClass(),
                                             KYRVEX_MEMBER(UnscheduledItemAppearance));
    });
    return cls;
}

const TKyrVexClassInfo& KyrVexGanttTaskListOptionsClass()
{
    using T = TKyrVexGanttTaskListOptions;
    // The description is built and the column class registered in one immediately called lambda,
    // so registration happens once, on the first call, after the options description is complete.
    static const TKyrVexClassInfo& options = []() -> const TKyrVexClassInfo& {
        static const TKyrVexClassInfo cls(L("TKyrVexGanttTaskListOptions"), TKind::Persistent, nullptr,
                                          [](TKyrVexClassInfo& c) {
            Builder<T> b(c);
            // Columns is a collection property; the last lambda makes each new column by calling
            // Add on the column list.
            b.Collection<TKyrVexGanttTaskListColumn>("Columns", ColumnClass(), KYRVEX_MEMBER(Columns),
                                                     [](TKyrVexGanttTaskListColumns& l) { return l.Add(); });
            String(b, "DateFormat", &T::DateFormat, &T::SetDateFormat);
            Bool(b, "IsVisible", &T::IsVisible, &T::SetIsVisible);
            b.Event("OnChanged");
            b.Event("OnColumnsChanged");
            b.Event("OnItemOptionsChanged");
            Bool(b, "SizeableColumns", &T::SizeableColumns, &T::SetSizeableColumns);
        });
        KyrVexClassRegistry().Register(ColumnClass());
        return cls;
    }();
    return options;
}

const TKyrVexClassInfo& KyrVexGanttTimelineOptionsClass()
{
    using T = TKyrVexGanttTimelineOptions;
    static const TKyrVexClassInfo cls(L("TKyrVexGanttTimelineOptions"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        // Both unit properties share these names, copied into each by Enum; stored numbers run 0
        // for gtuHour to 4 for gtuYear.
        const std::vector<QLatin1StringView> units{L("gtuHour"), L("gtuDay"), L("gtuWeek"), L("gtuMonth"),
                                                   L("gtuYear")};
        Builder<T> b(c);
        String(b, "GroupFormat", &T::GroupFormat, &T::SetGroupFormat);
        Int(b, "GroupSpan", &T::GroupSpan, &T::SetGroupSpan);
        Enum(b, "GroupUnit", units, &T::GroupUnit, &T::SetGroupUnit);
        Bool(b, "IsVisible", &T::IsVisible, &T::SetIsVisible);
        b.Event("OnChanged");
        Bool(b, "ShowGroup", &T::ShowGroup, &T::SetShowGroup);
        Bool(b, "ShowTrackLine", &T::ShowTrackLine, &T::SetShowTrackLine);
        // Stored numbers run 0 for gdSunday to 6 for gdSaturday; others leave the start day
        // unchanged.
        Enum(b, "StartOfWeekDay",
             {L("gdSunday"), L("gdMonday"), L("gdTuesday"), L("gdWednesday"), L("gdThursday"), L("gdFriday"),
              L("gdSaturday")},
             &T::StartOfWeekDay, &T::SetStartOfWeekDay);
        String(b, "TimeLineFormat", &T::TimeLineFormat, &T::SetTimeLineFormat);
        Int(b, "TimeLineSpan", &T::TimeLineSpan, &T::SetTimeLineSpan);
        Enum(b, "TimeLineUnit", units, &T::TimeLineUnit, &T::SetTimeLineUnit);
        // The view dates are stored as Float values, passed through double both ways.
        Float(b, "ViewDateEnd", &T::ViewDateEnd, &T::SetViewDateEnd);
        Float(b, "ViewDateStart", &T::ViewDateStart, &T::SetViewDateStart);
    });
    return cls;
}

const TKyrVexClassInfo& KyrVexGanttChartInteractionClass()
{
    using T = TKyrVexGanttChartInteraction;
    // Holds only boolean switches for editing and selection behaviour, plus the change event.
    static const TKyrVexClassInfo cls(L("TKyrVexGanttChartInteraction"), TKind::Persistent, nullptr,
                                      [](TKyrVexClassInfo& c) {
        Builder<T> b(c);
        Bool(b, "EnableMoveTasks", &T::EnableMoveTasks, &T::SetEnableMoveTasks);
        Bool(b, "EnableSizeTasks", &T::EnableSizeTasks, &T::SetEnableSizeTasks);
        Bool(b, "JumpToSelectedItemStartDate", &T::JumpToSelectedItemStartDate, &T::SetJumpToSelectedItemStartDate);
        b.Event("OnChanged");
        Bool(b, "SelectItemOnRowClick", &T::SelectItemOnRowClick, &T::SetSelectItemOnRowClick);
        Bool(b, "ShowEditorLockedProperty", &T::ShowEditorLockedProperty, &T::SetShowEditorLockedProperty);
        Bool(b, "ShowEditorOnDoubleClick", &T::ShowEditorOnDoubleClick, &T::SetShowEditorOnDoubleClick);
        Bool(b, "ShowEditorOnF2Press", &T::ShowEditorOnF2Press, &T::SetShowEditorOnF2Press);
    });
    return cls;
}
