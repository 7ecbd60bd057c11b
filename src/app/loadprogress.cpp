#include "app/loadprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// Records between two looks at the clock: a look costs more than reading a record.
constexpr qsizetype StepsPerLook = 64;
// Milliseconds between two repaints of the shown dialog.
constexpr qint64 PaintInterval = 40;

} // namespace

TKyrVexLoadProgress::TKyrVexLoadProgress(QWidget& window) : FWindow(&window) {}

TKyrVexLoadProgress::~TKyrVexLoadProgress() = default;

TKyrVexLoadProgress::TScope::TScope(TKyrVexLoadProgress& progress, const QString& tableName) : FProgress(progress)
{
    FProgress.Begin(tableName);
}

TKyrVexLoadProgress::TScope::~TScope()
{
    FProgress.End();
}

void TKyrVexLoadProgress::Begin(const QString& tableName)
{
    if (FDepth++ > 0)
        return;
    FTableName = tableName;
    FTotal = 0;
    FDone = 0;
    FLastPaint = 0;
    FRunning.start();
}

void TKyrVexLoadProgress::End()
{
    if (--FDepth > 0)
        return;
    FDialog.reset();
}

void TKyrVexLoadProgress::SetTotal(qsizetype records)
{
    FTotal = records;
}

void TKyrVexLoadProgress::Step()
{
    if (!Loading())
        return;
    ++FDone;
    if (FDone % StepsPerLook == 0 || FDone == FTotal)
        Update();
}

void TKyrVexLoadProgress::RecordsRead()
{
    if (!Loading())
        return;
    Update();
    if (FDialog) {
        // The layout has no steps to count: a busy bar rather than a full one that seems done.
        FDialog->setLabelText(QStringLiteral("Drawing the chart of %1 tasks...").arg(FDone));
        FDialog->setRange(0, 0);
        FLastPaint = 0; // the layout that follows cannot repaint: show this text before it
        Update();
    }
}

void TKyrVexLoadProgress::Update()
{
    const qint64 elapsed = FRunning.elapsed();
    if (!FDialog) {
        if (elapsed < FShowAfter || !FWindow)
            return;
        FDialog = std::make_unique<QProgressDialog>(FWindow);
        FDialog->setWindowTitle(QStringLiteral("KyrVex Gantt"));
        FDialog->setLabelText(QStringLiteral("Loading the tasks of table \"%1\"...").arg(FTableName));
        FDialog->setCancelButton(nullptr);
        FDialog->setAutoReset(false);
        FDialog->setAutoClose(false);
        FDialog->setMinimumDuration(0);
        FDialog->setRange(0, int(std::min<qsizetype>(FTotal, INT_MAX)));
        FDialog->show();
    }
    FDialog->setValue(int(std::min<qsizetype>(FDone, FDialog->maximum())));
    if (FLastPaint != 0 && elapsed - FLastPaint < PaintInterval)
        return;
    FLastPaint = std::max<qint64>(elapsed, 1);
    // Paint and expose only; input waits for the end of the load. The adapter and the dataset
    // hold back their own reactions while a load runs, so nothing else re-enters it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
