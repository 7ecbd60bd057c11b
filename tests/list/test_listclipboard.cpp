// The list's clipboard: the line format with its escapes, reading untrusted text
// (bounds, bad fields, depth), copy of a selection in any order, cut of exactly the
// selection, paste under the focused node, the keys with their events, and a round
// trip of random trees.

#include "listinput.h"

#include "list/ganttlistclipboardformat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <random>

using namespace listtest;

namespace {

using Format = TKyrVexGanttListClipboardFormat;

// Everything the full format carries, one line per node, indented by level.
void Describe(const TKyrVexGanttListNodes& nodes, int level, QStringList& out)
{
    // Recurses depth first, so the lines follow structure order and two trees describe alike only
    // if every node matches in place.
    for (const auto& node : nodes) {
        QStringList cells;
        for (const auto& value : node->Values()) {
            // Each cell gives the text, the check type as a number and "x" or "-" for checked,
            // then the four icon name and image pairs.
            QStringList parts{value->Text(), QString::number(int(value->CheckType())), value->Checked() ? "x" : "-"};
            // Four icon slots: expanded and collapsed, each small and large.
            for (const bool expanded : {true, false})
                for (const bool large : {false, true}) {
                    parts << value->IconName(expanded, large);
                    // A picture is summed up by a hash of its pixel bytes after conversion to
                    // ARGB32; a null image leaves its field empty.
                    const QImage icon = value->Icon(expanded, large).ToImage();
                    parts << (icon.isNull() ? QString() : QString::number(qHash(QByteArray::fromRawData(
                                  reinterpret_cast<const char*>(icon.convertToFormat(QImage::Format_ARGB32).constBits()),
                                  icon.sizeInBytes()))));
                }
            cells << parts.join(QLatin1Char('/'));
        }
        // Dots give the level, "|" joins the columns, and " E" or " D" flag an extended or a
        // disabled node.
        out << QString(level, QLatin1Char('.')) + cells.join(QLatin1Char('|')) + (node->Extended() ? " E" : "")
                   + (node->Enabled() ? "" : " D");
        Describe(node->Nodes(), level + 1, out);
    }
}

QStringList Describe(const TKyrVexGanttListNodes& nodes)
{
    QStringList out;
    Describe(nodes, 0, out);
    return out;
}

// Column-0 texts only, indented by dots.
QStringList Outline(const TKyrVexGanttListNodes& nodes, int level = 0)
{
    QStringList out;
    for (const auto& node : nodes) {
        const TKyrVexGanttListNodeValue* value = node->Values().Items(0);
        // A node without a value 0 gives an empty text, so it still keeps its place in the
        // outline.
        out << QString(level, QLatin1Char('.')) + (value ? value->Text() : QString());
        out << Outline(node->Nodes(), level + 1);
    }
    return out;
}

QString Clipboard()
{
    // The system clipboard is shared by every test, and ListClipboard's SetUp empties it.
    return QGuiApplication::clipboard()->text();
}

void SetClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// A clipboard list: two columns, nodes "1" (1.1, 1.2) "2" (2.1, 2.2) "3" (3.1, 3.2), all expanded.
class ListClipboard : public ListInput {
protected:
    // Multi-select lets Select pick several nodes, and tcmTextOnly enables the clipboard keys
    // (tcmNone disables them below); the clipboard is then emptied so nothing from an earlier test
    // gets pasted.
    void SetUp() override
    {
        ListInput::SetUp();
        list.Columns().Add();
        list.Columns().Add();
        FillTree(list, 3, 2, 0);
        list.Interaction().SetMultiSelect(true);
        list.Interaction().SetClipboardMode(TKyrVexGanttListClipboardMode::tcmTextOnly);
        SetClipboard(QString());
    }
    void Select(const QStringList& texts)
    {
        std::vector<TKyrVexGanttListVirtualNode*> nodes;
        for (const QString& text : texts)
            nodes.push_back(&Node(text));
        // The nodes are selected in the order given, which some tests scramble on purpose.
        list.SelectVirtualNodes(nodes);
    }
};

} // namespace

// ---------------------------------------------------------------- the line format

TEST(ClipboardFormat, PlainTextsAreWrittenUnchanged)
{
    TKyrVexGanttListNodes nodes(nullptr, nullptr);
    TKyrVexGanttListNode& node = nodes.Add();
    node.SetTextValues({"Task 1", "2 days (50%)", "a;b|c"});
    // Text-only lines join the column texts with {1}; ';' and '|' inside a text pass through
    // unchanged.
    EXPECT_EQ(node.SaveToString(true), "Task 1{1}2 days (50%){1}a;b|c");
}

TEST(ClipboardFormat, ANodeWithoutTextsKeepsItsLine)
{
    TKyrVexGanttListNodes nodes(nullptr, nullptr);
    TKyrVexGanttListNode& node = nodes.Add();
    node.SetTextValues({""});
    node.Nodes().Add().SetTextValues({"child"});
    // The empty-text node still writes "{1}", so its line is not blank and the child keeps a
    // parent when the text is read back.
    TKyrVexGanttListClipboardFormat format(true);
    QString text = Format::Marker();
    format.WriteLine(text, node, 0, 1);
    format.WriteLine(text, *node.GetFirstChild(), 1, 1);
    EXPECT_EQ(text, "#GANTTLIST#{1}\r\n\tchild\r\n");
    TKyrVexGanttListNodes read(nullptr, nullptr);
    // Reading back, the first line gives a node with empty text and the tab puts "child" under it.
    Format::Read(text, read);
    EXPECT_EQ(Outline(read), QStringList({"", ".child"}));
}

TEST(ClipboardFormat, EveryTextReadsBackExactly)
{
    // Each text holds something the format must protect: line breaks, tabs, the {0} and {1}
    // separators, the marker, leading blanks, backslashes and non-ASCII characters.
    const QStringList texts{"tab\there",   "two\r\nlines",    "lf\nonly",     "cr\ronly",    "x{1}y{0}z", "{",
                            "a|b;c",       "#GANTTLIST#",     "in#GANTTLIST#", "  leading", "\tleading tab", "back\\slash\\",
                            "\\t not tab", "Grüße, \"quoted\" ✓ 日本", "trailing\\", "#"};
    for (const QString& text : texts) {
        for (const bool textOnly : {true, false}) {
            TKyrVexGanttListNodes nodes(nullptr, nullptr);
            TKyrVexGanttListNode& written = nodes.Add();
            // Both columns and the expanded icon name carry the same text, so escaping is checked
            // in text fields and, in the full format, in an icon field.
            written.SetTextValues({text, text});
            written.GetValue(0)->SetIconName(true, false, text);
            const QString line = written.SaveToString(textOnly);
            // No raw CR, LF or tab may remain, because when read they end a line or set its depth.
            EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\t')))
                << text.toStdString();
            // Through a whole clipboard text, at depth 0 behind the marker.
            TKyrVexGanttListNodes read(nullptr, nullptr);
            const TKyrVexGanttListClipboardReading reading = Format::Read(Format::Marker() + line + "\r\n", read);
            ASSERT_EQ(read.Count(), 1) << text.toStdString();
            EXPECT_EQ(reading.ProblemCount, 0) << reading.Problems.join(' ').toStdString();
            EXPECT_EQ(read.Items(0)->GetText(0), text);
            EXPECT_EQ(read.Items(0)->GetText(1), text);
            if (!textOnly) {
                EXPECT_EQ(read.Items(0)->GetExpandedIconName(0), text);
            }
        }
    }
}

TEST(ClipboardFormat, FullLinesCarryChecksIconsAndFlags)
{
    // A 4 × 3 red image with one half-transparent pixel, so the round trip must keep both color
    // and alpha.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setPixelColor(1, 1, QColor(10, 200, 30, 128));
    TKyrVexGanttListNodes nodes(nullptr, nullptr);
    TKyrVexGanttListNode& written = nodes.Add();
    written.SetTextValues({"A", "B"});
    written.SetCheckType(0, TKyrVexGanttListNodeCheckType::tvntRadioButton);
    written.SetChecked(0, true);
    written.SetCheckType(1, TKyrVexGanttListNodeCheckType::tvntCheckBox);
    written.SetCollapsedIconName(1, "open|x;y", true);
    written.SetExpandedIcon(0, TKyrVexGraphicsPicture(image), true);
    written.SetCollapsedIcon(1, TKyrVexGraphicsPicture(image));
    written.SetExtended(true);
    written.SetEnabled(false);
    const QString line = written.SaveToString(false);
    // After the texts and {0} come column 0's fields: check type 2 for the radio button, checked
    // as -1, then empty icon fields.
    EXPECT_TRUE(line.startsWith("A{1}B{0}2;-1;;;;;;")) << line.toStdString();
    // The line ends with Extended as -1 and Enabled as 0, each after {0}.
    EXPECT_TRUE(line.endsWith("{0}-1{0}0")) << line.toStdString();

    TKyrVexGanttListNodes read(nullptr, nullptr);
    // A line the writer made should read back with nothing returned, and it must describe the same
    // as the written node.
    EXPECT_TRUE(read.Add().LoadFromString(line).isEmpty());
    EXPECT_EQ(Describe(read), Describe(nodes));
}

TEST(ClipboardFormat, BadFieldsAreReportedAndSkippedTheRestIsRead)
{
    struct Case {
        QString Line;
        QString Problem;
    };
    // Each line has one bad field, which is reported and dropped while the rest is read; e.g.
    // "0;0" and ten more semicolons make 2 + 10 = 12 fields against 10.
    const std::vector<Case> cases{
        {"A{0}7;0", "check type \"7\" of column 0 is not 0, 1 or 2; ignored"},
        {"A{0}0;yes", "checked \"yes\" of column 0 is not -1 or 0; ignored"},
        {"A{0}0;0;;;;;ABC", "icon of column 0 is not hexadecimal bytes; ignored"},
        {"A{0}0;0;;;;;ZZ", "icon of column 0 is not hexadecimal bytes; ignored"},
        {"A{0}0;0;;;;;;;;0102", "icon of column 0 is no image; ignored"},
        {"A{0}0;0" + QString(10, QLatin1Char(';')), "column 0 has 12 fields, not 10; the rest ignored"},
        {"A{0}{0}1{0}-1", "Extended \"1\" is not -1 or 0; ignored"},
        {"A{0}{0}{0}{0}x", "5 parts, more than 4; the rest ignored"},
    };
    for (const Case& c : cases) {
        TKyrVexGanttListNodes read(nullptr, nullptr);
        const TKyrVexGanttListClipboardReading reading = Format::Read(Format::Marker() + c.Line, read);
        ASSERT_EQ(read.Count(), 1) << c.Line.toStdString();
        EXPECT_EQ(read.Items(0)->GetText(0), "A");
        EXPECT_EQ(reading.Problems, QStringList("Line 1: " + c.Problem)) << c.Line.toStdString();
        EXPECT_EQ(read.Items(0)->GetCheckType(0), TKyrVexGanttListNodeCheckType::tvntNone);
        EXPECT_TRUE(read.Items(0)->Enabled());
    }
}

TEST(ClipboardFormat, TextBeyondTheBoundsIsRefusedWhole)
{
    Format::Limits limits;
    limits.MaxLines = 3;
    TKyrVexGanttListNodes read(nullptr, nullptr);
    TKyrVexGanttListClipboardReading reading = Format::Read(Format::Marker() + "a\r\nb\r\nc\r\nd\r\n", read, limits);
    EXPECT_TRUE(reading.Refused);
    EXPECT_EQ(read.Count(), 0);
    EXPECT_EQ(reading.Problems, QStringList("Line 0: the text has more than 3 lines; nothing pasted"));

    limits = {};
    limits.MaxTextLength = 10;
    // The text is refused only because the marker counts: 11 + 3 = 14 characters, above the limit
    // of 10.
    reading = Format::Read(Format::Marker() + "abc", read, limits);
    EXPECT_TRUE(reading.Refused);
    EXPECT_EQ(read.Count(), 0);

    // A line too long is skipped alone.
    limits = {};
    limits.MaxLineLength = 5;
    reading = Format::Read(Format::Marker() + "\r\nshort\r\nmuch too long\r\nok", read, limits);
    EXPECT_FALSE(reading.Refused);
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(reading.Problems, QStringList("Line 3: 13 characters, more than 5; line skipped"));
}

TEST(ClipboardFormat, LinesArePlacedByTheirDepth)
{
    // Blanks count like tabs; a jump of more than one level reads into the node before;
    // a line shallower than the first becomes a sibling of the first node; empty lines
    // (CR, LF or CR LF endings) are no nodes.
    const QString text = Format::Marker() + "\tA\r\n\t\tB\n\t\t\tC\r\r\n\t\t\t\tD\n    E\r\n\t\t\t\t\t\t\tjump\r\nF\r\n\t\tG\r\n";
    TKyrVexGanttListNodes read(nullptr, nullptr);
    const TKyrVexGanttListClipboardReading reading = Format::Read(text, read);
    EXPECT_EQ(reading.Nodes, 7);
    // "F" at depth 0 is shallower than the first line, which has one tab, so it becomes a root
    // beside A, and "G", two levels deeper, goes under F.
    EXPECT_EQ(Outline(read), QStringList({"A", ".B", "..C", "...D", "...jump", "F", ".G"}));
}

// Lines each one deeper than the last grow quadratically: 100,000 of them would be
// 5·10⁹ characters, far beyond the text bound, and are refused before reading (as
// above). Below the bound the chain stops at the depth cap.
TEST(ClipboardFormat, LinesEachOneDeeperStopAtTheDepthCap)
{
    // Line n carries n tabs, about 4.5 million tabs in all (0 + … + 2,999), and the test expects
    // that to stay under the default text bound.
    QString text = Format::Marker();
    constexpr int Lines = 3000;
    for (int line = 0; line < Lines; ++line) {
        text += QString(line, QLatin1Char('\t'));
        text += QString::number(line) + "\r\n";
    }
    TKyrVexGanttListNodes read(nullptr, nullptr);
    const TKyrVexGanttListClipboardReading reading = Format::Read(text, read);
    EXPECT_FALSE(reading.Refused);
    EXPECT_EQ(reading.Nodes, Format::Limits().MaxDepth);
    EXPECT_EQ(reading.Problems, QStringList("Line 100: deeper than 99 levels; read into the node above"));
    const TKyrVexGanttListNode* node = read.Items(0);
    // The root counts as depth 1, and each first child down the chain adds one.
    int depth = 1;
    while (node->GetChildCount() > 0) {
        node = node->GetFirstChild();
        ++depth;
    }
    EXPECT_EQ(depth, 99);
    // The deepest node holds the last line's text, so the lines past the cap were read into that
    // node.
    EXPECT_EQ(const_cast<TKyrVexGanttListNode*>(node)->GetText(0), QString::number(Lines - 1));
}

// ---------------------------------------------------------------- copy

TEST_F(ListClipboard, AChildAndItsParentSelectedInAnyOrderAreWrittenOnce)
{
    // Parent 2 brings its children, so the selected 2.1 must not be written a second time.
    Select({"2.1", "2", "3.2", "1.2"});
    list.CopyToClipboard(true);
    // Row order; the tops at level 0, so that they paste as siblings.
    EXPECT_EQ(Clipboard(), "#GANTTLIST#1.2{1}\r\n2{1}\r\n\t2.1{1}\r\n\t2.2{1}\r\n3.2{1}\r\n");
}

TEST_F(ListClipboard, TextOnlyHoldsTheTextsWithoutMarkupAndFullHoldsTheFields)
{
    list.Nodes().Items(0)->SetText(1, "<b>bold</b> &amp; plain");
    Select({"1"});
    list.CopyToClipboard(true);
    // Text-only copy drops the markup and decodes the entity: "<b>bold</b> &amp; plain" becomes
    // "bold & plain".
    EXPECT_EQ(Clipboard(), "#GANTTLIST#1{1}bold & plain\r\n\t1.1{1}\r\n\t1.2{1}\r\n");
    list.CopyToClipboard(false);
    // The full copy keeps the raw text; "|" separates the two columns' fields, and Extended 0 and
    // Enabled -1 follow.
    EXPECT_TRUE(Clipboard().startsWith("#GANTTLIST#1{1}<b>bold</b> &amp; plain{0}0;0;;;;;;;;|0;0;;;;;;;;{0}0{0}-1\r\n\t1.1{1}{0}"))
        << Clipboard().toStdString();
}

TEST_F(ListClipboard, CopyWithNothingSelectedLeavesTheClipboardAlone)
{
    // With nothing selected, the clipboard keeps "kept" instead of being emptied.
    SetClipboard("kept");
    list.CopyToClipboard(false);
    EXPECT_EQ(Clipboard(), "kept");
}

// ---------------------------------------------------------------- cut

TEST_F(ListClipboard, CutRemovesExactlyTheSelectionWhateverItsOrder)
{
    Select({"1.1", "1", "3.2", "2.1"});
    list.SetFocusedVirtualNode(&Node("2.2"));
    list.CutToClipboard(true);
    // Cutting 1 takes 1.1 and 1.2 with it, while 2.1 and 3.2 go alone, which leaves 2, 2.2, 3 and
    // 3.1.
    EXPECT_EQ(StructureTexts(list), "2 2.2 3 3.1");
    EXPECT_EQ(Clipboard(), "#GANTTLIST#1{1}\r\n\t1.1{1}\r\n\t1.2{1}\r\n2.1{1}\r\n3.2{1}\r\n");
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(Focused(), "2.2"); // a surviving focus stays
    // The rows are usable: hovering and clicking reach live nodes.
    Hover(list, TextPoint("3.1"));
    Click(list, TextPoint("3.1"));
    EXPECT_EQ(Focused(), "3.1");
}

// ---------------------------------------------------------------- paste

TEST_F(ListClipboard, APastedParentWithTwoChildrenGoesUnderTheFocusedRoot)
{
    Select({"2"});
    list.CopyToClipboard(true);
    list.SetFocusedVirtualNode(&Node("3"));
    // Collapsing 3 first shows that paste opens the parent it pastes into.
    list.Nodes().Items(2)->SetExpanded(false);
    list.PasteFromClipboard();
    // The copy lands as the last child of the focused 3, after 3.1 and 3.2, at structure rows 9 to
    // 11.
    EXPECT_EQ(StructureTexts(list), "1 1.1 1.2 2 2.1 2.2 3 3.1 3.2 2 2.1 2.2");
    const TKyrVexGanttListVirtualNode& pasted = *list.GetNodeForRow(9);
    EXPECT_EQ(pasted.Level, 1);
    EXPECT_EQ(pasted.Children, 2);
    // The parent was opened; selection and focus stayed where they were.
    EXPECT_TRUE(Node("3").Expanded);
    EXPECT_EQ(Selected(), QStringList({"2"}));
    EXPECT_EQ(Focused(), "3");
}

TEST_F(ListClipboard, PasteWithoutFocusAddsRootsAndForeignTextDoesNothing)
{
    // Text without the marker is not list text, so nothing is added and the count stays 9.
    SetClipboard("no marker\r\nhere");
    list.PasteFromClipboard();
    EXPECT_EQ(list.GetTotalVirtualNodeCount(), 9);
    SetClipboard("#GANTTLIST#x{1}y\r\n\tz\r\n");
    // With no node focused, x becomes a root after 3, with y as its column-1 text and z as its
    // child.
    list.PasteFromClipboard();
    EXPECT_EQ(StructureTexts(list), "1 1.1 1.2 2 2.1 2.2 3 3.1 3.2 x z");
    EXPECT_EQ(list.GetNodeForRow(9)->GetText(1), "y");
}

TEST_F(ListClipboard, GetNodesFromClipboardReplacesTheCopyNodesOnlyForListText)
{
    SetClipboard("#GANTTLIST#a\r\n\tb\r\nc\r\n");
    TKyrVexGanttListNodes& nodes = list.GetNodesFromClipboard();
    EXPECT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Items(0)->GetFirstChild()->GetText(0), "b");
    SetClipboard("plain text");
    // Plain text leaves the previously read nodes in place, so the count stays 2, and nothing
    // enters the list.
    EXPECT_EQ(list.GetNodesFromClipboard().Count(), 2);
    EXPECT_EQ(list.GetTotalVirtualNodeCount(), 9); // nothing pasted
}

// ---------------------------------------------------------------- keys and events

TEST_F(ListClipboard, CtrlKeysRunTheOperationsBetweenTheirEvents)
{
    QStringList events;
    list.OnBeforeCopyToClipboard = [&](TKyrVexCustomGanttList&, bool&) { events << "BeforeCopy"; };
    list.OnAfterCopyToClipboard = [&](TKyrVexCustomGanttList&) { events << "AfterCopy"; };
    list.OnBeforeCutToClipboard = [&](TKyrVexCustomGanttList&, bool& allow) {
        events << "BeforeCut";
        // Setting allow to false refuses the cut, so no AfterCut is raised and no node is removed.
        allow = false;
    };
    list.OnAfterCutToClipboard = [&](TKyrVexCustomGanttList&) { events << "AfterCut"; };
    list.OnBeforePasteFromClipboard = [&](TKyrVexCustomGanttList&, bool&) { events << "BeforePaste"; };
    list.OnAfterPasteFromClipboard = [&](TKyrVexCustomGanttList&) { events << "AfterPaste"; };
    Select({"1.1"});
    list.SetFocusedVirtualNode(&Node("1.1"));
    Key(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "#GANTTLIST#1.1{1}\r\n");
    Key(list, Qt::Key_X, Qt::ControlModifier); // refused
    EXPECT_EQ(list.GetTotalVirtualNodeCount(), 9);
    Key(list, Qt::Key_V, Qt::ControlModifier);
    // The copied 1.1 is pasted under the focused 1.1, so in structure order it follows that node.
    EXPECT_EQ(StructureTexts(list), "1 1.1 1.1 1.2 2 2.1 2.2 3 3.1 3.2");
    EXPECT_EQ(events, QStringList({"BeforeCopy", "AfterCopy", "BeforeCut", "BeforePaste", "AfterPaste"}));

    // Ctrl+Insert is no copy, and without a clipboard mode the keys do nothing.
    SetClipboard("kept");
    // Ctrl+Insert leaves "kept" on the clipboard; after that, with tcmNone, even Ctrl+C does
    // nothing.
    Key(list, Qt::Key_Insert, Qt::ControlModifier);
    list.Interaction().SetClipboardMode(TKyrVexGanttListClipboardMode::tcmNone);
    Key(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(ListClipboard, CustomEventsReplaceTheOperations)
{
    int custom = 0;
    // With custom handlers set, each key calls its handler in place of the built-in operation, so
    // clipboard and nodes stay unchanged.
    list.OnCustomCopyToClipboard = [&](TKyrVexCustomGanttList&) { ++custom; };
    list.OnCustomCutToClipboard = [&](TKyrVexCustomGanttList&) { ++custom; };
    list.OnCustomPasteFromClipboard = [&](TKyrVexCustomGanttList&) { ++custom; };
    Select({"1"});
    SetClipboard("#GANTTLIST#x\r\n");
    Key(list, Qt::Key_C, Qt::ControlModifier);
    Key(list, Qt::Key_X, Qt::ControlModifier);
    Key(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(custom, 3);
    EXPECT_EQ(Clipboard(), "#GANTTLIST#x\r\n");
    EXPECT_EQ(list.GetTotalVirtualNodeCount(), 9);
}

TEST_F(ListClipboard, LinesEachOneDeeperPasteAsAChainNoDeeperThanTheCap)
{
    QString text = Format::Marker();
    for (int line = 0; line < 3000; ++line)
        text += QString(line, QLatin1Char(' ')) + "n\r\n";
    SetClipboard(text);
    list.PasteFromClipboard();
    EXPECT_EQ(list.GetTotalVirtualNodeCount(), 9 + 99);
    EXPECT_EQ(list.ClipboardReading().ProblemCount, 1);
    // The 9 existing nodes plus a chain of 99, the deepest at level 98 below a root at level 0,
    // with one problem reported.
    EXPECT_EQ(list.GetLastVirtualNode()->Level, 98);
}

// ---------------------------------------------------------------- round trip

namespace {

// Random texts from pieces that the format must protect, plain letters and non-ASCII.
QString RandomText(std::mt19937& random)
{
    // The pieces include line breaks, the tab, the separators, the marker and backslash escapes,
    // plus multi-byte text such as an emoji outside the basic plane.
    static const QStringList pieces{"a", "Task", " ", "\t", "\r\n", "\n", "\r", "\"", "'", "{", "{0}", "{1}", "}", "|",
                                    ";", "\\", "\\t", "#GANTTLIST#", "#", "ü", "日本", "✓", "😀", "-1", "0"};
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<int> piece(0, int(pieces.size()) - 1);
    QString text;
    for (int n = length(random); n > 0; --n)
        text += pieces[piece(random)];
    return text;
}

void FillRandom(TKyrVexGanttListNodes& nodes, std::mt19937& random, int level, int& budget)
{
    // 1 to 5 roots, 0 to 3 children on lower levels, no children below level 4, and budget caps
    // the whole tree at 60 nodes.
    std::uniform_int_distribution<int> count(level == 0 ? 1 : 0, level == 0 ? 5 : 3);
    std::uniform_int_distribution<int> small(0, 2);
    for (int n = count(random); n > 0 && budget > 0; --n, --budget) {
        TKyrVexGanttListNode& node = nodes.Add();
        for (int column = 0; column < 3; ++column) {
            node.SetText(column, RandomText(random));
            node.SetCheckType(column, static_cast<TKyrVexGanttListNodeCheckType>(small(random)));
            // Check type 0 to 2, checked one time in three, and a collapsed icon name with the
            // large flag set one time in three.
            node.SetChecked(column, small(random) == 0);
            node.SetCollapsedIconName(column, RandomText(random), small(random) == 1);
        }
        // Extended one time in three, disabled one time in three.
        node.SetExtended(small(random) == 0);
        node.SetEnabled(small(random) != 0);
        if (level < 4)
            FillRandom(node.Nodes(), random, level + 1, budget);
    }
}

} // namespace

TEST(ClipboardRoundTrip, ARandomTreeCopiedAndPastedIntoAnEmptyListIsEqual)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        TKyrVexCustomGanttList source;
        TKyrVexCustomGanttList target;
        for (TKyrVexCustomGanttList* list : {&source, &target})
            for (int column = 0; column < 3; ++column)
                list->Columns().Add();
        {
            const TKyrVexGanttListUpdateGuard update(source);
            int budget = 60;
            FillRandom(source.Nodes(), random, 0, budget);
        }
        source.ExpandAll();
        std::vector<TKyrVexGanttListVirtualNode*> roots;
        for (TKyrVexGanttListVirtualNode* root = source.GetFirstRootVirtualNode(); root; root = source.GetNextSiblingVirtualNode(*root))
            roots.push_back(root);
        std::shuffle(roots.begin(), roots.end(), random); // selection order must not matter
        // The clipboard is emptied first, so a copy that wrote nothing leaves nothing to paste.
        SetClipboard(QString());
        source.SetSelectedVirtualNodes(roots); // disabled and extended roots too
        source.CopyToClipboard(false);
        target.PasteFromClipboard();
        // Describe covers texts, checks, icon names and pixels and the flags, so any field the
        // full format loses shows up as a difference.
        EXPECT_EQ(Describe(target.Nodes()), Describe(source.Nodes())) << "seed " << seed;
        EXPECT_EQ(target.ClipboardReading().ProblemCount, 0) << "seed " << seed;
    }
}

TEST(ClipboardVirtualList, CutRemovesTheSelectedEntriesWithoutCollectionNodes)
{
    // A virtual list keeps no collection nodes: nothing is written, the entries go.
    TKyrVexCustomGanttList list;
    list.Columns().Add();
    list.OnGetNumberOfNodes = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode* parent, int& count) {
        // Five roots with two children each and nothing below: 5 + 10 = 15 rows once expanded.
        count = parent ? (parent->Level == 0 ? 2 : 0) : 5;
    };
    list.UpdateGanttList();
    list.ExpandAllVirtual();
    ASSERT_EQ(list.GetTotalVirtualNodeCount(), 15);
    // A child picked before its parent, then a later root.
    list.SetSelectedVirtualNodes({list.GetNodeForRow(4), list.GetNodeForRow(3), list.GetNodeForRow(9)});
    SetClipboard("kept");
    list.CutToClipboard(false);
    // Each of the two roots goes with its two children: 15 − 6 = 9, so the child selected first is
    // not removed twice.
    EXPECT_EQ(list.GetTotalVirtualNodeCount(), 9);
    EXPECT_EQ(list.SelectedVirtualNodeCount(), 0);
    // With no collection nodes nothing is written, so "kept" stays on the clipboard.
    EXPECT_EQ(Clipboard(), "kept");
}
