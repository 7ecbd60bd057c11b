// The chart's option and appearance objects in JSON: every member saved and read back,
// byte for byte, through the same writer and reader as the project.
#include "chart/ganttchartappearance.h"
#include "chart/ganttchartinteraction.h"
#include "chart/gantttasklistoptions.h"
#include "chart/gantttimelineoptions.h"
#include "classtablesorder.h"
#include "persistence/chartoptionsjson.h"
#include "persistence/persistence.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The four objects the chart publishes, with their tables.
struct ChartOptions {
    TKyrVexGanttChartAppearance Appearance;
    TKyrVexGanttTimelineOptions TimeLine;
    TKyrVexGanttTaskListOptions TaskList;
    TKyrVexGanttChartInteraction Interaction;

    // Each ref pairs a class table with the address of the matching member, leaving its third part
    // empty. The vector is rebuilt on every call, always in the order appearance, timeline, task
    // list, interaction. Save and Load both depend on that order to match documents to objects by
    // index.
    std::vector<TKyrVexObjectRef> Refs()
    {
        return {{&KyrVexGanttChartAppearanceClass(), &Appearance, {}},
                {&KyrVexGanttTimelineOptionsClass(), &TimeLine, {}},
                {&KyrVexGanttTaskListOptionsClass(), &TaskList, {}},
                {&KyrVexGanttChartInteractionClass(), &Interaction, {}}};
    }
};

// Writes one document per ref, in Refs order. A failed save is reported through EXPECT, but its
// bytes are still appended, so the list always has one entry per ref.
QList<QByteArray> Save(ChartOptions& AOptions)
{
    const TKyrVexPersistence persistence;
    QList<QByteArray> documents;
    for (const TKyrVexObjectRef& ref : AOptions.Refs()) {
        QByteArray bytes;
        const TKyrVexPersistenceResult result = persistence.SaveToBytes(ref, bytes);
        EXPECT_TRUE(result.Ok) << result.Error.toStdString();
        documents << bytes;
    }
    return documents;
}

// The document at position i is loaded into ref i. ADocuments must therefore hold at least as many
// entries as Refs returns, which is four.
void Load(ChartOptions& AOptions, const QList<QByteArray>& ADocuments)
{
    const TKyrVexPersistence persistence;
    const std::vector<TKyrVexObjectRef> refs = AOptions.Refs();
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const TKyrVexPersistenceResult result = persistence.LoadFromBytes(refs[i], ADocuments[qsizetype(i)]);
        EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    }
}

// The 3 by 2 image has one half-transparent pixel at (1, 1), differing from the opaque fill. After
// loading, the colour of that pixel is compared, which shows whether the round trip kept both
// pixel positions and alpha.
TKyrVexGraphicsPicture SmallImage()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(1, 1, QColor(200, 100, 50, 128));
    return TKyrVexGraphicsPicture(image);
}

// Moves every kind of member away from its default.
void ChangeEverything(ChartOptions& AOptions)
{
    TKyrVexGanttChartAppearance& a = AOptions.Appearance;
    a.SetHeaderHeight(40);
    a.SetItemHeight(24);
    a.SetSplitterWidth(8);
    a.SetTaskListWidth(333);
    TKyrVexGanttItemAppearance& item = a.DefaultItemAppearance();
    // The gradient kind, mirror colours and horizontal orientation each differ from the defaults.
    // The default fill written in the defaults test has kind 1 and orientation 1.
    item.Fill().SetKind(gfkGradient);
    item.Fill().SetColorTo(gcRed);
    item.Fill().SetColorMirror(gcBlue);
    // The null colour is written as "gcNull" rather than as a hex value, so it takes a separate
    // path through the writer and the reader.
    item.Fill().SetColorMirrorTo(gcNull);
    item.Fill().SetOrientation(gfoHorizontal);
    // A texture picture and the tile mode are set together, so both the image bytes and the
    // texture ordinal go through the JSON.
    item.Fill().SetTexture(SmallImage());
    item.Fill().SetTextureMode(gtmTile);
    item.Stroke().SetKind(gskDash);
    item.Stroke().SetWidth(2.5f);
    item.Font().SetName(QStringLiteral("DejaVu Serif"));
    item.Font().SetHeight(-14); // a height that whole points would move by a pixel
    item.Font().SetStyle(fsBold | fsItalic);
    // Corners is a bit mask, and two bits from opposite corners give a value unlike the default
    // 15.
    item.SetCorners(gcTopLeft | gcBottomRight);
    item.SetRounding(3);
    a.DefaultParentAppearance().ProgressStroke().SetColor(0x123456);
    a.UnscheduledItemAppearance().ProgressFill().SetKind(gfkNone);
    a.Options().SetDrawHoverItem(true);
    a.Options().SetDrawTasksByState(true);
    a.Options().SetShowProgress(false);
    a.DependencyLine().SetKind(gskDot);
    TKyrVexGanttTimeLineAppearance& timeline = a.TimeLineAppearance();
    timeline.SetGroupHeight(20);
    timeline.ActiveFill().SetKind(gfkSolid);
    timeline.SelectionGripAppearance().SetDrawShape(igsLine);
    timeline.SelectionGripAppearance().Stroke().SetColor(gcRed);
    timeline.SetCurrentTimeLineColor(gcGreen);
    timeline.HolidayFont().SetStyle(fsUnderline | fsStrikeOut);
    timeline.VerticalSubStroke().SetWidth(3);
    timeline.SetTimeLineUnitWidth(40);
    timeline.SetSizeAreaWidth(5);
    TKyrVexGanttTaskListAppearance& list = a.TaskListAppearance();
    list.SetExpandIcon(SmallImage());
    // An empty picture is set here, which the load is later expected to give back as empty rather
    // than as some default icon.
    list.SetCollapseIcon({});
    list.SetHoverFontColor(gcNull);
    list.SetSelectedFontColor(gcBlue);
    list.LineStroke().SetColor(gcSilver);
    list.SetLevelIndent(16);
    TKyrVexGanttSplitterAppearance& splitter = a.SplitterAppearance();
    splitter.SetShowIndicator(true);
    splitter.SetIndicator(siSquares);
    splitter.SetIndicatorMargin(2);
    splitter.IndicatorDownStroke().SetKind(gskNone);

    TKyrVexGanttTimelineOptions& t = AOptions.TimeLine;
    t.SetIsVisible(false);
    t.SetTimeLineUnit(gtuHour);
    t.SetTimeLineFormat(QStringLiteral("hh"));
    t.SetTimeLineSpan(3);
    t.SetGroupUnit(gtuMonth);
    t.SetGroupFormat(QStringLiteral("mmmm yyyy"));
    t.SetGroupSpan(2);
    t.SetShowGroup(false);
    t.SetStartOfWeekDay(TKyrVexGanttDay::gdMonday);
    t.SetShowTrackLine(false);
    // A fractional serial date. It checks that the float format keeps every digit that is shown,
    // since the loaded value is compared exactly.
    t.SetViewDateStart(45371.3333333333);
    t.SetViewDateEnd(45400.5);

    TKyrVexGanttTaskListOptions& l = AOptions.TaskList;
    l.SetIsVisible(false);
    l.SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    l.SetSizeableColumns(true);
    // Delete(3) removes one of the six default columns, and AddColumn appends one more. That
    // leaves six columns, with the new one last at index 5.
    l.Columns().Delete(3);
    TKyrVexGanttTaskListColumn* progress =
        l.Columns().AddColumn(QStringLiteral("progress"), QStringLiteral("Progress \u00e9"), 55, 12);
    progress->SetTag(99);
    progress->SetHorizontalTextAlign(gtaTrailing);

    TKyrVexGanttChartInteraction& i = AOptions.Interaction;
    i.SetSelectItemOnRowClick(false);
    i.SetShowEditorOnDoubleClick(false);
    i.SetShowEditorOnF2Press(false);
    i.SetShowEditorLockedProperty(false);
    i.SetEnableMoveTasks(false);
    i.SetEnableSizeTasks(false);
    i.SetJumpToSelectedItemStartDate(false);
}

} // namespace

// The source is saved, loaded into a fresh set of objects, and saved again. Equal bytes mean that
// every written member was read back; the spot checks after that confirm the values themselves.
TEST(ChartOptionsJson, EveryMemberRoundTripsByteForByte)
{
    ChartOptions source;
    ChangeEverything(source);
    const QList<QByteArray> first = Save(source);

    ChartOptions copy;
    Load(copy, first);
    // QList equality compares the four documents one by one, each byte for byte.
    EXPECT_EQ(Save(copy), first);

    const TKyrVexGanttItemAppearance& item = copy.Appearance.DefaultItemAppearance();
    EXPECT_EQ(item.Fill().Kind(), gfkGradient);
    EXPECT_EQ(item.Fill().ColorMirror(), gcBlue);
    EXPECT_EQ(item.Fill().Orientation(), gfoHorizontal);
    // Reading the colour of this pixel proves that the texture image survived with its alpha, not
    // only its size.
    EXPECT_EQ(item.Fill().Texture().Image().pixelColor(1, 1), QColor(200, 100, 50, 128));
    EXPECT_EQ(item.Fill().TextureMode(), gtmTile);
    EXPECT_EQ(item.Stroke().Width(), 2.5f);
    EXPECT_EQ(item.Font().Name(), "DejaVu Serif");
    EXPECT_EQ(item.Font().Height(), -14);
    EXPECT_EQ(item.Font().Style(), fsBold | fsItalic);
    EXPECT_EQ(item.Corners(), gcTopLeft | gcBottomRight);
    EXPECT_EQ(copy.Appearance.TaskListWidth(), 333);
    EXPECT_TRUE(copy.Appearance.Options().DrawHoverItem());
    EXPECT_EQ(copy.Appearance.TimeLineAppearance().SelectionGripAppearance().DrawShape(), igsLine);
    EXPECT_EQ(copy.Appearance.TaskListAppearance().HoverFontColor(), gcNull);
    EXPECT_EQ(copy.Appearance.TaskListAppearance().ExpandIcon().Size(), QSizeF(3, 2));
    EXPECT_TRUE(copy.Appearance.TaskListAppearance().CollapseIcon().IsEmpty());
    EXPECT_EQ(copy.Appearance.SplitterAppearance().Indicator(), siSquares);
    EXPECT_EQ(copy.TimeLine.ViewDateStart(), 45371.3333333333);
    EXPECT_EQ(copy.TimeLine.StartOfWeekDay(), TKyrVexGanttDay::gdMonday);
    EXPECT_EQ(copy.TaskList.DateFormat(), "dd/mm/yyyy");
    // The count is six: the six defaults, minus the column removed by Delete(3), plus the one that
    // was added. So the new column is at index 5.
    ASSERT_EQ(copy.TaskList.Columns().Count(), 6);
    const TKyrVexGanttTaskListColumn* progress = copy.TaskList.Columns().Items(5);
    EXPECT_EQ(progress->HeaderText(), QStringLiteral("Progress \u00e9"));
    EXPECT_EQ(progress->Tag(), 99);
    EXPECT_EQ(progress->HorizontalTextAlign(), gtaTrailing);
    EXPECT_FALSE(copy.Interaction.ShowEditorOnF2Press());
}

// Untouched objects must also round trip. The checked prefixes pin down the format: "$type" comes
// first, then members in case-folded name order. Colours appear as "#RRGGBB" or "gcNull",
// enumerations as ordinals, events as null and an empty texture as "".
TEST(ChartOptionsJson, DefaultsRoundTripAndKeepTheFormatsShape)
{
    ChartOptions source;
    const QList<QByteArray> first = Save(source);
    ChartOptions copy;
    Load(copy, first);
    EXPECT_EQ(Save(copy), first);

    // Index 0 is the appearance document and index 2 the task list document, because Refs lists
    // the objects in that order.
    const QByteArray& appearance = first[0];
    EXPECT_TRUE(appearance.startsWith(R"({"$type":"TKyrVexGanttChartAppearance","DefaultItemAppearance":{)"
                                      R"("$type":"TKyrVexGanttItemAppearance","Corners":15,"Fill":{)"
                                      R"("$type":"TKyrVexGraphicsFill","Color":"#A8BCF0","ColorMirror":"gcNull",)"
                                      R"("ColorMirrorTo":"gcNull","ColorTo":"#808080","Kind":1,"OnChanged":null,)"
                                      R"("Orientation":1,"Texture":"","TextureMode":2},"Font":{)"
                                      R"("$type":"TKyrVexGraphicsFont","Charset":1,"Color":"#454545","Height":-11,)"))
        << appearance.left(600).toStdString();
    EXPECT_TRUE(appearance.contains(R"("DependencyLine":{"$type":"TKyrVexGraphicsStroke","Color":"#2E5FDF",)"
                                    R"("Kind":1,"OnChanged":null,"Width":1},"HeaderHeight":52,"ItemHeight":30,)"
                                    R"("OnChanged":null,"OnTaskListWidthSet":null,"Options":{)"));
    // The first default column is "wbs", with its header text, alignment ordinal 1, minimum width
    // 0, tag 0 and width 100.
    EXPECT_TRUE(first[2].startsWith(R"({"$type":"TKyrVexGanttTaskListOptions","Columns":[{)"
                                    R"("$type":"TKyrVexGanttTaskListColumn","HeaderText":"WBS",)"
                                    R"("HorizontalTextAlign":1,"MinimumWidth":0,"Name":"wbs","Tag":0,"Width":100},)"))
        << first[2].left(300).toStdString();
}

// A column list is either taken whole or not at all. An unknown item type rejects the entire file,
// while a valid list replaces every existing column.
TEST(ChartOptionsJson, ColumnsLoadAsAWholeOrNotAtAll)
{
    const TKyrVexPersistence persistence;
    TKyrVexGanttTaskListOptions options;
    const TKyrVexObjectRef ref{&KyrVexGanttTaskListOptionsClass(), &options, {}};

    // DateFormat comes before Columns in this text. Yet the refused load leaves DateFormat
    // unchanged too, so nothing is applied before the whole document has been checked.
    const TKyrVexPersistenceResult unknown = persistence.LoadFromBytes(
        ref, R"({"$type":"X","DateFormat":"yyyy","Columns":[{"$type":"TKyrVexGanttTaskListColumn","Name":"a"},)"
             R"({"$type":"TSomethingElse"}]})");
    EXPECT_FALSE(unknown.Ok);
    EXPECT_EQ(unknown.Error, QStringLiteral("Type \"TSomethingElse\" not found"));
    EXPECT_EQ(options.Columns().Count(), 6) << "a refused file changes nothing";
    EXPECT_NE(options.DateFormat(), "yyyy");

    // The lowercase "columns" still matches the member. Its single item replaces all six defaults.
    ASSERT_TRUE(persistence.LoadFromBytes(ref, R"({"$type":"X","columns":[{"$type":"TKyrVexGanttTaskListColumn",)"
                                               R"("Name":"a","HorizontalTextAlign":7}]})")
                    .Ok);
    ASSERT_EQ(options.Columns().Count(), 1);
    EXPECT_EQ(options.Columns().Items(0)->Name(), "a");
    // The ordinal 7 does not name an alignment, so it is skipped and the new column keeps
    // gtaLeading.
    EXPECT_EQ(options.Columns().Items(0)->HorizontalTextAlign(), gtaLeading) << "an unknown ordinal is ignored";

    // An empty array is a valid list, and it clears every column.
    ASSERT_TRUE(persistence.LoadFromBytes(ref, R"({"$type":"X","Columns":[]})").Ok);
    EXPECT_EQ(options.Columns().Count(), 0);
}

TEST(ChartOptionsJson, TablesAreDeclaredInWrittenOrder)
{
    // The class tables reached from these four roots must be declared in the same order the writer
    // emits them. The helper's result must equal 14.
    EXPECT_EQ(ExpectTablesInWrittenOrder({&KyrVexGanttChartAppearanceClass(), &KyrVexGanttTimelineOptionsClass(),
                                          &KyrVexGanttTaskListOptionsClass(), &KyrVexGanttChartInteractionClass()}),
              14u);
}
