// The end-to-end probe of scripts/bench-e2e.
//
//   kyrvex-e2e-probe generate DATABASE TASKS
//     Writes a plan of TASKS tasks into a new tasks table and prints the database's connection
//     text: 100 parents, the rest their children of three work days each, each child
//     finish-to-start after the one before it. DATABASE is a SQLite path (the file is made anew) or a PostgreSQL server URL
//     (a database "kyrvex_e2e_TASKS" is made anew on it).
//   kyrvex-e2e-probe measure DATABASE LAUNCH_NS [FRAME.png]
//     Opens the main window on the table as the program does (the built-in form, with the
//     dependencies mapped and the chart filling a 1920 x 1080 window) and prints one line:
//     the milliseconds from LAUNCH_NS (the launch moment on the realtime clock, in ns) to the
//     first painted frame, the median of 15 frames of the whole window, a mouse drag of a bar
//     from press to release (which writes the task's record), and the peak memory in MB. The
//     steady frame is kept in FRAME.png when one is named, for a person to look at.
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"
#include "app/application.h"
#include "app/mainwindow.h"
#include "chart/ganttchart.h"
#include "model/ganttproject.h"
#include "timeline/gantttimelineitem.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Parents = 100;

qint64 RealtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double MillisecondsSince(qint64 startNs)
{
    return double(RealtimeNs() - startNs) / 1e6;
}

// The high-water mark of the resident set, from the kernel.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return -1;
}

QString Generate(const QString& database, int tasks)
{
    QString text = database;
    if (database.startsWith(QLatin1StringView("postgresql://"))) {
        const QString name = QStringLiteral("kyrvex_e2e_%1").arg(tasks);
        DatabaseConnection admin(database);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        QUrl url(database);
        url.setPath(QLatin1Char('/') + name);
        text = url.toString();
    } else {
        QFile::remove(database);
        text = QStringLiteral("sqlite:") + database;
    }
    DatabaseConnection connection(text);
    connection.createTasksTable();
    const bool sqlite = connection.engine() == DatabaseEngine::SQLite;
    // Row i belongs to parent i / n + 1; the first row of each parent is the parent itself.
    const QString number = QStringLiteral("CAST(%1 AS TEXT)");
    const QString parent = number.arg(QStringLiteral("(i / ? + 1)"));
    const QString child = number.arg(QStringLiteral("(i % ?)"));
    const QString previous = number.arg(QStringLiteral("(i % ? - 1)"));
    const QString rows = sqlite ? QStringLiteral("(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i + 1 < ?) SELECT i FROM s)")
                                : QStringLiteral("(SELECT generate_series(0, ? - 1) AS i)");
    const QString start = sqlite ? QStringLiteral("'2024-03-20 08:00:00.000'") : QStringLiteral("TIMESTAMP '2024-03-20 08:00:00'");
    const QString sql = QStringLiteral(
        "INSERT INTO tasks (\"WBS\", \"TaskName\", \"PlannedStart\", \"Duration\", \"Dependencies\") "
        "SELECT CASE WHEN i %% ? = 0 THEN %1 ELSE %1 || '.' || %2 END, "
        "CASE WHEN i %% ? = 0 THEN 'Phase ' || %1 ELSE 'Work ' || %1 || '.' || %2 END, "
        "CASE WHEN i %% ? = 0 THEN NULL ELSE %4 END, "
        "CASE WHEN i %% ? = 0 THEN '1s' ELSE '3d' END, "
        "CASE WHEN i %% ? > 1 THEN %1 || '.' || %3 || 'FS' ELSE NULL END "
        "FROM %5 AS r ORDER BY i")
                            .arg(parent, child, previous, start, rows)
                            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    const int perParent = tasks / Parents;
    // Bound in the order the placeholders appear.
    QVariantList values;
    for (const QChar c : sql.left(sql.indexOf(QLatin1StringView(" FROM (")))) {
        if (c == u'?')
            values << perParent;
    }
    values << tasks;
    connection.execute(sql, values);
    return text;
}

// Notes the first paint of a widget.
class TPaintWatch : public QObject
{
public:
    bool Painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Painted = Painted || event->type() == QEvent::Paint;
        return false;
    }
};

int Measure(const QString& database, qint64 launchNs, const QString& frameFile)
{
    TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
    form.Connection.Database = database;
    form.Adapter.Dependencies = QStringLiteral("Dependencies");
    form.Window.ClientWidth = 1920;
    form.Window.ClientHeight = 1080;
    form.Chart.Align = alClient;
    TKyrVexMainWindow window(form);
    TKyrVexGanttChart& chart = window.Chart();
    TKyrVexGanttTimeline& timeline = *chart.Timeline();
    TPaintWatch watch;
    timeline.installEventFilter(&watch);
    window.show();
    const QDeadlineTimer deadline(60000);
    while (!watch.Painted && !deadline.hasExpired())
        QApplication::processEvents();
    const double firstFrame = MillisecondsSince(launchNs);

    // A frame of the whole window into an image made once, as the backing store would be.
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    for (int i = 0; i < 15; ++i) {
        const qint64 start = RealtimeNs();
        window.render(&frame);
        frames.push_back(MillisecondsSince(start));
    }
    std::sort(frames.begin(), frames.end());
    if (!frameFile.isEmpty() && !frame.save(frameFile))
        std::fprintf(stderr, "kyrvex-e2e-probe: cannot write %s\n", qPrintable(frameFile));

    // The first child of the first parent (three work days: wide enough to be grabbed in the
    // middle rather than at an end), moved later with the mouse.
    TKyrVexGanttTask* task = chart.Project()->GetTaskByWBS(QStringLiteral("1.1"));
    if (!task) {
        std::fprintf(stderr, "kyrvex-e2e-probe: the plan has no task 1.1\n");
        return 1;
    }
    const auto barCentre = [&] {
        (void)window.grab();
        return timeline.Items()[chart.GetRowByTask(task)]->GetFirstRect().center().toPoint();
    };
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, barCentre());
    const QPoint grip = barCentre();
    const TDateTime before = task->PlannedStart();
    const qint64 dragStart = RealtimeNs();
    QTest::mousePress(&timeline, Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(&timeline, grip + QPoint(step * 15, 0));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, grip + QPoint(60, 0));
    const double drag = MillisecondsSince(dragStart);
    if (task->PlannedStart() == before) {
        std::fprintf(stderr, "kyrvex-e2e-probe: the drag did not move task 1.1\n");
        return 1;
    }
    // Written: another connection reads the moved start.
    DatabaseConnection reader(window.Connection().connectionText());
    QSqlQuery query(reader.database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE \"WBS\" = '1.1' AND \"PlannedStart\" %1")
                      .arg(reader.engine() == DatabaseEngine::SQLite ? QStringLiteral("<> '2024-03-20 08:00:00.000'")
                                                                     : QStringLiteral("<> TIMESTAMP '2024-03-20 08:00:00'")));
    if (!query.exec() || !query.next() || query.value(0).toInt() != 1) {
        std::fprintf(stderr, "kyrvex-e2e-probe: the drag did not reach the table\n");
        return 1;
    }
    std::printf("%.0f %.2f %.1f %.0f\n", firstFrame, frames[frames.size() / 2], drag, PeakMegabytes());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 launched = RealtimeNs();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TKyrVexApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool numberOk = false;
    const qint64 number = arguments.value(3).toLongLong(&numberOk);
    try {
        if (arguments.size() == 4 && arguments[1] == u"generate" && numberOk && number >= Parents * 2) {
            std::printf("%s\n", qPrintable(Generate(arguments[2], int(number))));
            return 0;
        }
        if ((arguments.size() == 4 || arguments.size() == 5) && arguments[1] == u"measure" && numberOk)
            return Measure(arguments[2], number > 0 ? number : launched, arguments.value(4));
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "kyrvex-e2e-probe: %s\n", qPrintable(error.message()));
        return 1;
    }
    std::fprintf(stderr, "usage: kyrvex-e2e-probe generate DATABASE TASKS | measure DATABASE LAUNCH_NS [FRAME.png]\n");
    return 2;
}
