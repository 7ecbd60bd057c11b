// Progress of a long load of the tasks table, for the person waiting in front of the window.
//
// A load runs on the user-interface thread, from the first record to the chart's rebuild. Once
// it has taken ShowAfter milliseconds (about 200), a dialog over the window names the table and
// counts the records read; it is repainted from the load itself, every few dozen milliseconds,
// so the screen never freezes. Input that arrives meanwhile waits in the queue until the load
// has ended: a half-loaded project must not be edited. The dialog has no cancel button, since a
// load stopped half-way would leave a project that is not the table's. A load that ends sooner
// shows nothing.
//
// Loads nest (the table opening, and the adapter's load inside it) and count as the outermost
// one. Steps outside a load (a single record read again) are ignored.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class TKyrVexLoadProgress
{
public:
    // The dialog is a child of `window` (and shown on its own while the window is not yet).
    explicit TKyrVexLoadProgress(QWidget& window);
    ~TKyrVexLoadProgress();

    // One load from construction to destruction.
    class TScope
    {
    public:
        TScope(TKyrVexLoadProgress& progress, const QString& tableName);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TKyrVexLoadProgress& FProgress;
    };

    bool Loading() const { return FDepth > 0; }
    // The records the load will read, once known.
    void SetTotal(qsizetype records);
    // One record read.
    void Step();
    // The records are read; the chart is being laid out.
    void RecordsRead();

    // Milliseconds a load runs before the dialog shows.
    int ShowAfter() const { return FShowAfter; }
    void SetShowAfter(int milliseconds) { FShowAfter = milliseconds; }
    // The dialog while it is shown, else null.
    QProgressDialog* Dialog() const { return FDialog.get(); }

private:
    void Begin(const QString& tableName);
    void End();
    // Shows the dialog once the load has run long enough, and repaints it now and then.
    void Update();

    QPointer<QWidget> FWindow;
    int FShowAfter = 200;
    int FDepth = 0;
    QString FTableName;
    qsizetype FTotal = 0;
    qsizetype FDone = 0;
    QElapsedTimer FRunning;
    qint64 FLastPaint = 0;
    std::unique_ptr<QProgressDialog> FDialog;
};
