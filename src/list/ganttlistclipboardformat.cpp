/*
 * Turns list nodes into the clipboard line format and back. Writing goes from WriteLine or
 * NodeString into AppendNodeString, which escapes each text with Escape and encodes icons through
 * IconHex. The IconHex cache lasts as long as the format object, so one object used for a whole
 * copy encodes a shared image once. Reading goes through Read, which bounds and splits the text
 * and places each line in the tree by its depth, and then into ReadNode, which splits the line
 * with SplitUnescaped and hands its column groups and flags to ReadColumnFields and ReadFlag.
 * Every problem goes through Report into the one reading passed along, and a bad field is skipped
 * without stopping its line.
 */
#include "list/ganttlistclipboardformat.h"

#include "list/ganttlistdata.h"
#include "list/ganttlistnode.h"

#include "graphics/graphicspicture.h"
#include "graphics/htmltext.h"

#include <QBuffer>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Separates the column texts; "{0}" separates the parts of a line. Escape turns every "{" of a
// text into "\{", so neither separator can appear unescaped inside a text.
const QString TextSeparator = QStringLiteral("{1}");
const QString PartSeparator = QStringLiteral("{0}");
// Check type, checked, four icon names and four icons, in the order AppendNodeString writes them.
constexpr int FieldsPerColumn = 10;

// The parts of s between unescaped occurrences of separator.
std::vector<QStringView> SplitUnescaped(QStringView s, QStringView separator)
{
    // Always returns at least one part, an empty view for an empty s, which ReadNode relies on
    // when it reads parts[0]. Example: "a{1}b\{1}c" split at "{1}" gives "a" and "b\{1}c"; the
    // escaped brace is left for Unescape.
    std::vector<QStringView> parts;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i] == u'\\') {
            // A backslash and the character after it are passed over together, so an escaped
            // separator never splits.
            i += 2;
        } else if (s[i] == separator[0] && s.sliced(i).startsWith(separator)) {
            parts.push_back(s.sliced(start, i - start));
            i += separator.size();
            start = i;
        } else {
            ++i;
        }
    }
    // The last part, after the last separator; it is empty when s ends with a separator.
    parts.push_back(s.sliced(std::min(start, n)));
    return parts;
}

// line without its unescaped markers (escape pairs kept as they are).
QString WithoutMarkers(QStringView line)
{
    const QString marker = TKyrVexGanttListClipboardFormat::Marker();
    // Most lines carry no marker and are returned as they are.
    if (!line.contains(marker))
        return line.toString();
    QString out;
    out.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        // Escape pairs are copied whole, so a "\#GANTTLIST#" written by Escape keeps its text and
        // is not taken as a marker.
        if (line[i] == u'\\' && i + 1 < line.size()) {
            out += line.sliced(i, 2);
            i += 2;
        } else if (line.sliced(i).startsWith(marker)) {
            i += marker.size();
        } else {
            out += line[i++];
        }
    }
    return out;
}

void Report(TKyrVexGanttListClipboardReading& reading, int lineNumber, const QString& what)
{
    if (++reading.ProblemCount <= TKyrVexGanttListClipboardFormat::MaxProblems)
        reading.Problems << QStringLiteral("Line %1: %2").arg(lineNumber).arg(what);
}

const QString& BooleanText(bool value)
{
    // True is written "-1", matching ReadBoolean.
    static const QString yes = QStringLiteral("-1"), no = QStringLiteral("0");
    return value ? yes : no;
}

// "-1" or "0"; anything else is no boolean.
std::optional<bool> ReadBoolean(QStringView text)
{
    if (text == u"-1")
        return true;
    if (text == u"0")
        return false;
    return std::nullopt;
}

QString Quoted(QStringView text)
{
    // Messages show at most 20 characters of a field, so a long bad field does not make a long
    // message.
    constexpr qsizetype Shown = 20;
    return QLatin1Char('"') + text.left(Shown).toString() + (text.size() > Shown ? QStringLiteral("…\"") : QStringLiteral("\""));
}

bool IsHexDigit(QChar c)
{
    // Accepts ASCII digits and letters only. It runs before toLatin1, so characters outside
    // Latin-1 cannot become hex digits through the conversion.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The icon of field (expanded, large) from its hex bytes; problems leave the icon alone.
void ReadIcon(TKyrVexGanttListNodeValue& value, bool expanded, bool large, QStringView hex,
              TKyrVexGanttListClipboardReading& reading, int lineNumber, int column)
{
    const QString where = QStringLiteral("icon of column %1").arg(column);
    // An odd length is refused because fromHex needs whole bytes.
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), IsHexDigit)) {
        Report(reading, lineNumber, where + QStringLiteral(" is not hexadecimal bytes; ignored"));
        return;
    }
    // Qt's image readers keep their own allocation limit against huge images.
    const TKyrVexGraphicsPicture icon = TKyrVexGraphicsPicture::FromData(QByteArray::fromHex(hex.toLatin1()));
    // Data that no image reader accepts gives an empty picture.
    if (icon.IsEmpty()) {
        Report(reading, lineNumber, where + QStringLiteral(" is no image; ignored"));
        return;
    }
    value.SetIcon(expanded, large, icon);
}

void ReadColumnFields(TKyrVexGanttListNode& node, int column, QStringView group, TKyrVexGanttListClipboardReading& reading,
                      int lineNumber)
{
    // Fields are split at unescaped ";", so an escaped ";" in an icon name stays in the name.
    const std::vector<QStringView> fields = SplitUnescaped(group, u";");
    if (fields.size() > std::size_t(FieldsPerColumn))
        Report(reading, lineNumber, QStringLiteral("column %1 has %2 fields, not %3; the rest ignored")
                                        .arg(column).arg(fields.size()).arg(FieldsPerColumn));
    TKyrVexGanttListNodeValue* value = nullptr;
    for (std::size_t f = 0; f < fields.size() && f < std::size_t(FieldsPerColumn); ++f) {
        const QStringView field = fields[f];
        // An empty field leaves that setting as it is.
        if (field.isEmpty())
            continue;
        // The value is fetched only at the first non-empty field, so a group of only empty fields
        // leaves the column untouched.
        if (!value)
            value = node.GetValue(column);
        switch (f) {
        case 0: {
            bool ok = false;
            const int type = field.toInt(&ok);
            // Only 0, 1 and 2 are accepted before the cast to the check type.
            if (ok && type >= 0 && type <= 2)
                value->SetCheckType(static_cast<TKyrVexGanttListNodeCheckType>(type));
            else
                Report(reading, lineNumber, QStringLiteral("check type %1 of column %2 is not 0, 1 or 2; ignored").arg(Quoted(field)).arg(column));
            break;
        }
        case 1:
            if (const std::optional<bool> checked = ReadBoolean(field))
                value->SetChecked(*checked);
            else
                Report(reading, lineNumber, QStringLiteral("checked %1 of column %2 is not -1 or 0; ignored").arg(Quoted(field)).arg(column));
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            // Fields 2 to 5 follow the writing order: expanded small, expanded large, collapsed
            // small, collapsed large. f < 4 gives expanded and an odd f gives large.
            value->SetIconName(f < 4, f % 2 == 1, TKyrVexGanttListClipboardFormat::Unescape(field));
            break;
        default:
            // Fields 6 to 9 follow the same order: 6 and 7 expanded, 8 and 9 collapsed, odd ones
            // large. The hex is not unescaped because hex digits need no escape.
            ReadIcon(*value, f < 8, f % 2 == 1, field, reading, lineNumber, column);
            break;
        }
    }
}

void ReadFlag(QStringView text, const char* name, TKyrVexGanttListClipboardReading& reading, int lineNumber,
              const std::function<void(bool)>& set)
{
    // An absent flag keeps the node's current value.
    if (text.isEmpty())
        return;
    if (const std::optional<bool> flag = ReadBoolean(text))
        set(*flag);
    else
        Report(reading, lineNumber, QStringLiteral("%1 %2 is not -1 or 0; ignored").arg(QLatin1String(name), Quoted(text)));
}

} // namespace

// ---------------------------------------------------------------- escaping

QString TKyrVexGanttListClipboardFormat::Escape(QStringView text, bool field, bool first)
{
    const QString marker = Marker();
    qsizetype blanks = 0;
    if (first)
        while (blanks < text.size() && text[blanks] == u' ')
            ++blanks;
    // "{" is escaped so that a text cannot form "{0}" or "{1}". "|" and ";" matter only in the
    // field part, where they separate columns and fields.
    const auto special = [field](QChar c) {
        return c == u'\\' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'{' || c == u'#'
               || (field && (c == u'|' || c == u';'));
    };
    // With nothing to escape, the text is returned unchanged.
    if (blanks == 0 && std::none_of(text.begin(), text.end(), special))
        return text.toString();
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        // CR, LF and tab become letters, so a text neither splits its line nor changes its depth.
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'#':
            // Only a "#" that begins the whole marker is escaped; any other "#" is written
            // plainly.
            if (text.sliced(i).startsWith(marker))
                out += QLatin1Char('\\');
            out += c;
            break;
        case u' ':
            // Spaces after the leading ones need no escape.
            if (i < blanks)
                out += QLatin1Char('\\');
            out += c;
            break;
        default:
            if (special(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    return out;
}

QString TKyrVexGanttListClipboardFormat::Unescape(QStringView text)
{
    // Without a backslash there is nothing to undo.
    if (!text.contains(u'\\'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // Any escaped character stands for itself except r, n and t, and a backslash as the last
        // character is kept. Example: "\{1}" gives "{1}".
        if (c == u'\\' && i + 1 < text.size()) {
            c = text[++i];
            if (c == u'r')
                c = u'\r';
            else if (c == u'n')
                c = u'\n';
            else if (c == u't')
                c = u'\t';
        }
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------- writing

const QString& TKyrVexGanttListClipboardFormat::IconHex(const TKyrVexGraphicsPicture& icon)
{
    // Vector icons are not cached. The result goes to FVectorHex and is returned by reference, so
    // it holds only until the next vector call, and callers append it at once.
    if (icon.IsVector()) {
        FVectorHex = QString::fromLatin1(icon.SvgDocument().toHex().toUpper());
        return FVectorHex;
    }
    // Raster images are keyed by QImage::cacheKey, so images with the same key share one encoding
    // for this object's lifetime.
    const auto [it, added] = FIconHex.try_emplace(icon.Image().cacheKey());
    if (added) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        icon.Image().save(&buffer, "PNG");
        it->second = QString::fromLatin1(bytes.toHex().toUpper());
    }
    return it->second;
}

void TKyrVexGanttListClipboardFormat::AppendNodeString(QString& out, const TKyrVexGanttListNode& node, int columnCount)
{
    // Records where this node's text begins in out, to tell whether anything was written for it.
    const qsizetype start = out.size();
    const TKyrVexGanttListNodeValues& values = node.Values();
    for (int column = 0; column < columnCount; ++column) {
        if (column > 0)
            out += TextSeparator;
        // A column without a value writes nothing between its separators.
        if (const TKyrVexGanttListNodeValue* value = values.Items(column)) {
            const QString& text = value->Text();
            out += Escape(FTextOnly ? TKyrVexHTMLText::GetStrippedHTMLText(text) : text, false, column == 0);
        }
    }
    if (FTextOnly) {
        // An empty line would be skipped on reading, and the node lost with it.
        if (out.size() == start)
            out += TextSeparator;
        return;
    }
    out += PartSeparator;
    for (int column = 0; column < columnCount; ++column) {
        if (column > 0)
            out += QLatin1Char('|');
        const TKyrVexGanttListNodeValue* value = values.Items(column);
        if (!value) {
            // Check type 0, unchecked, and eight empty fields for a column without a value.
            out += QLatin1String("0;0;;;;;;;;");
            continue;
        }
        out += QString::number(static_cast<int>(value->CheckType()));
        out += QLatin1Char(';');
        out += BooleanText(value->Checked());
        // Names, then icons, each expanded before collapsed and small before large: the order
        // ReadColumnFields decodes by field number.
        for (const bool expanded : {true, false})
            for (const bool large : {false, true}) {
                out += QLatin1Char(';');
                out += Escape(value->IconName(expanded, large), true, false);
            }
        for (const bool expanded : {true, false})
            for (const bool large : {false, true}) {
                out += QLatin1Char(';');
                const TKyrVexGraphicsPicture icon = value->Icon(expanded, large);
                if (!icon.IsEmpty())
                    out += IconHex(icon);
            }
    }
    // Extended and Enabled close the line as the third and fourth parts.
    out += PartSeparator;
    out += BooleanText(node.Extended());
    out += PartSeparator;
    out += BooleanText(node.Enabled());
}

QString TKyrVexGanttListClipboardFormat::NodeString(const TKyrVexGanttListNode& node, int columnCount)
{
    QString out;
    AppendNodeString(out, node, columnCount);
    return out;
}

void TKyrVexGanttListClipboardFormat::WriteLine(QString& out, const TKyrVexGanttListNode& node, int level, int columnCount)
{
    // One tab per level. The reader measures depth from the first line it reads, so tops written
    // at level 0 read back as siblings.
    out += QString(level, u'\t');
    AppendNodeString(out, node, columnCount);
    out += QLatin1String("\r\n");
}

// ---------------------------------------------------------------- reading

void TKyrVexGanttListClipboardFormat::ReadNode(TKyrVexGanttListNode& node, QStringView line,
                                               TKyrVexGanttListClipboardReading& reading, int lineNumber, const Limits& limits)
{
    // The parts are texts, column fields, Extended and Enabled; a text-only line has only the
    // first.
    const std::vector<QStringView> parts = SplitUnescaped(line, PartSeparator);
    const std::vector<QStringView> texts = SplitUnescaped(parts[0], TextSeparator);
    if (texts.size() > std::size_t(limits.MaxColumns))
        Report(reading, lineNumber, QStringLiteral("%1 texts, more than %2 columns; the rest ignored").arg(texts.size()).arg(limits.MaxColumns));
    for (std::size_t column = 0; column < texts.size() && column < std::size_t(limits.MaxColumns); ++column)
        if (!texts[column].isEmpty())
            node.SetText(int(column), Unescape(texts[column]));
    if (parts.size() > 1) {
        const std::vector<QStringView> groups = SplitUnescaped(parts[1], u"|");
        if (groups.size() > std::size_t(limits.MaxColumns))
            Report(reading, lineNumber, QStringLiteral("%1 column fields, more than %2 columns; the rest ignored").arg(groups.size()).arg(limits.MaxColumns));
        for (std::size_t column = 0; column < groups.size() && column < std::size_t(limits.MaxColumns); ++column)
            ReadColumnFields(node, int(column), groups[column], reading, lineNumber);
    }
    if (parts.size() > 2)
        ReadFlag(parts[2], "Extended", reading, lineNumber, [&node](bool flag) { node.SetExtended(flag); });
    if (parts.size() > 3)
        ReadFlag(parts[3], "Enabled", reading, lineNumber, [&node](bool flag) { node.SetEnabled(flag); });
    // Extra parts are reported, but the four that were read are kept.
    if (parts.size() > 4)
        Report(reading, lineNumber, QStringLiteral("%1 parts, more than 4; the rest ignored").arg(parts.size()));
}

TKyrVexGanttListClipboardReading TKyrVexGanttListClipboardFormat::Read(const QString& text, TKyrVexGanttListNodes& into,
                                                                       const Limits& limits)
{
    TKyrVexGanttListClipboardReading reading;
    // Without the marker the reading is empty and not refused, and into stays as it is.
    if (!text.contains(Marker()))
        return reading;
    // Checked before any splitting, so an oversized text is neither split nor built.
    if (text.size() > limits.MaxTextLength) {
        reading.Refused = true;
        Report(reading, 0, QStringLiteral("the text has %1 characters, more than %2; nothing pasted").arg(text.size()).arg(limits.MaxTextLength));
        return reading;
    }
    // Lines first, so that a text with too many of them is refused before anything is built.
    std::vector<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    // i runs up to all.size() so the last line is taken even without a final line end. CR LF
    // leaves an empty piece between the two, which i > start drops, as it drops blank lines.
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != u'\r' && all[i] != u'\n')
            continue;
        if (i > start)
            lines.push_back(all.sliced(start, i - start));
        start = i + 1;
        // Lines are counted while splitting, so a refusal stops after MaxLines + 1 lines.
        if (int(lines.size()) > limits.MaxLines) {
            reading.Refused = true;
            Report(reading, 0, QStringLiteral("the text has more than %1 lines; nothing pasted").arg(limits.MaxLines));
            return reading;
        }
    }

    // path[d]: the node made last at relative depth d (0: the first line's level).
    std::vector<TKyrVexGanttListNode*> path;
    int firstDepth = -1;
    bool cappedReported = false;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int lineNumber = int(l) + 1;
        // The marker is removed first because the written text puts it directly in front of the
        // first line, as in "#GANTTLIST#\tA", where it would otherwise hide that line's tab.
        const QString line = WithoutMarkers(lines[l]);
        // The length is measured after the marker is removed.
        if (line.size() > limits.MaxLineLength) {
            Report(reading, lineNumber, QStringLiteral("%1 characters, more than %2; line skipped").arg(line.size()).arg(limits.MaxLineLength));
            continue;
        }
        qsizetype blanks = 0;
        // Spaces and tabs count one level each. An escaped space from Escape starts with a
        // backslash, which ends the count.
        while (blanks < line.size() && (line[blanks] == u' ' || line[blanks] == u'\t'))
            ++blanks;
        // Skipped lines do not set firstDepth.
        if (blanks == line.size())
            continue; // only the marker, or blanks
        const QStringView remainder = QStringView(line).sliced(blanks);
        const int depth = int(blanks); // bounded by the line length
        if (firstDepth < 0)
            firstDepth = depth;
        // Shallower than the first line: a sibling of the first node, under the same parent.
        int relative = std::max(0, depth - firstDepth);
        const int previous = int(path.size()) - 1;
        TKyrVexGanttListNode* node = nullptr;
        // Example: depths 0, 1, 1, 0, 2 build A, then B and C under A, then D; the fifth line, two
        // levels below D, is read into D. On the first line path is empty and previous is -1, so
        // this branch is not taken.
        if (previous >= 0 && relative > previous + 1) {
            node = path.back(); // a jump: no node, read into the previous one
        } else if (relative >= limits.MaxDepth) {
            if (!cappedReported)
                Report(reading, lineNumber, QStringLiteral("deeper than %1 levels; read into the node above").arg(limits.MaxDepth));
            cappedReported = true;
            node = path.back();
        } else {
            // Dropping the entries from relative on makes path.back() the parent at depth relative
            // - 1.
            path.resize(std::size_t(relative));
            TKyrVexGanttListNodes& siblings = relative == 0 ? into : path.back()->Nodes();
            node = &siblings.Add();
            path.push_back(node);
            // Nodes counts the nodes made, not the lines read into an existing node.
            ++reading.Nodes;
        }
        ReadNode(*node, remainder, reading, lineNumber, limits);
    }
    return reading;
}

// ---------------------------------------------------------------- the node's own line

QString TKyrVexGanttListNode::SaveToString(bool textOnly) const
{
    const TKyrVexGanttListData* list = GanttList();
    // Outside a list, the node's own number of values is written as the column count.
    return TKyrVexGanttListClipboardFormat(textOnly).NodeString(*this, list ? list->Columns().Count() : Values().Count());
}

QStringList TKyrVexGanttListNode::LoadFromString(const QString& line)
{
    TKyrVexGanttListClipboardReading reading;
    std::optional<TKyrVexGanttListUpdateGuard> update;
    // In a list, every cell change is gathered under one update.
    if (TKyrVexGanttListData* list = GanttList())
        update.emplace(*list); // one refresh for all the cells
    TKyrVexGanttListClipboardFormat::ReadNode(*this, line, reading, 1, TKyrVexGanttListClipboardFormat::Limits());
    return reading.Problems;
}
