#pragma once
// Change notices from other clients, gathered for a short while (a transaction elsewhere
// announces all its rows at its commit) and then handed over as one set: which rows changed,
// or that the table must be reloaded (inserts, deletes, too many rows, or a notice that names
// no row, as SQLite's data-version watch gives).
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class RemoteChanges : public QObject
{
    Q_OBJECT

public:
    struct Pending
    {
        QSet<QString> updatedKeys; // as given in the notices
        bool reload = false;
        bool unknownRows = false; // something changed; compare the table to find out what
    };

    explicit RemoteChanges(QObject* parent = nullptr);

    void setBurstLimit(int rows) { m_burstLimit = rows; }
    int burstLimit() const { return m_burstLimit; }

    // payload: "UPDATE:key", "INSERT:key", "DELETE:key", or empty when the rows are unknown.
    void add(const QString& payload);
    // Not now (the dataset is busy): ask again shortly.
    void retryLater() { m_timer.start(); }
    Pending take();
    void clear();

signals:
    void ready();

private:
    QTimer m_timer;
    Pending m_pending;
    int m_burstLimit = 100;
};
