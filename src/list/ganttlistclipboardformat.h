#pragma once
// The list's clipboard text: the marker "#GANTTLIST#", then one line per node, each
// ended by CR LF. A line is one tab per level, the texts of the columns separated by
// "{1}" and, unless text only, "{0}", per column ten fields separated by ";" (check
// type, checked, four icon names, four icons as upper-case hex of their PNG or SVG
// bytes) with the columns separated by "|", then "{0}" Extended "{0}" Enabled
// (booleans as "-1" and "0").
//
// Escaping makes every text read back exactly: "\" is written "\\", CR "\r", LF "\n",
// tab "\t", "{" "\{", "|" and ";" inside fields "\|" and "\;", the "#" that starts a
// marker "\#", and the leading blanks of the first text "\ ". Texts without these
// characters are written unchanged. The reader undoes any "\x" as x.
//
// Reading treats the text as untrusted. Lines split at CR, LF or CR LF, empty lines
// are skipped, unescaped markers are removed; a line's depth is its leading blanks
// and tabs. The nodes are built by a loop over a path of open ancestors (no
// recursion), depth capped at Limits::MaxDepth levels: a deeper line, or one that
// jumps more than one level, is read into the node before it. A text beyond the
// size or line bounds is refused whole; a bad line or field is skipped, and every
// skip is reported in Problems.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <unordered_map>

class TKyrVexGanttListNode;
class TKyrVexGanttListNodes;

// What one reading produced.
struct TKyrVexGanttListClipboardReading {
    bool Refused = false; // beyond the bounds: nothing was built
    int Nodes = 0;
    QStringList Problems; // "Line n: what was wrong; what was done", at most MaxProblems
    int ProblemCount = 0; // all of them, listed or not
};

class TKyrVexGanttListClipboardFormat {
public:
    struct Limits {
        qsizetype MaxTextLength = qsizetype(64) * 1024 * 1024; // characters of the whole text
        int MaxLines = 2'000'000;
        qsizetype MaxLineLength = qsizetype(16) * 1024 * 1024; // characters; a longer line is skipped
        int MaxColumns = 1024;                                   // values read per line
        int MaxDepth = 99;                                       // levels below the place the nodes go to
    };
    static constexpr int MaxProblems = 100;
    static QString Marker() { return QStringLiteral("#GANTTLIST#"); }

    explicit TKyrVexGanttListClipboardFormat(bool textOnly) : FTextOnly(textOnly) {}

    // Appends node's line: level tabs, its string, CR LF.
    void WriteLine(QString& out, const TKyrVexGanttListNode& node, int level, int columnCount);
    // A node's line without tabs and line end (SaveToString).
    QString NodeString(const TKyrVexGanttListNode& node, int columnCount);

    // Applies one line's remainder to node (LoadFromString); problems are added to reading.
    static void ReadNode(TKyrVexGanttListNode& node, QStringView line, TKyrVexGanttListClipboardReading& reading,
                         int lineNumber, const Limits& limits);
    // Reads a clipboard text into nodes appended to into (a detached collection). A text
    // without the marker reads nothing.
    static TKyrVexGanttListClipboardReading Read(const QString& text, TKyrVexGanttListNodes& into, const Limits& limits);
    static TKyrVexGanttListClipboardReading Read(const QString& text, TKyrVexGanttListNodes& into) { return Read(text, into, Limits()); }

    static QString Escape(QStringView text, bool field, bool first);
    static QString Unescape(QStringView text);

private:
    void AppendNodeString(QString& out, const TKyrVexGanttListNode& node, int columnCount);
    // Upper-case hex of a picture's bytes, encoded once per image.
    const QString& IconHex(const class TKyrVexGraphicsPicture& icon);

    bool FTextOnly;
    std::unordered_map<qint64, QString> FIconHex; // by QImage::cacheKey
    QString FVectorHex;
};
