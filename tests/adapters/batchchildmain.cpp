// Helper for the crash test: opens the tasks table, edits N records and adds one inside one
// batch, says "posted" and then waits to be killed before the batch can commit.
#include "adapters/dataset.h"
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    try {
        DatabaseConnection connection(QString::fromLocal8Bit(argv[1]));
        DataSet set;
        set.setConnection(&connection);
        set.setTableName(QStringLiteral("tasks"));
        set.open();
        set.beginBatch();
        const int count = QByteArray(argv[2]).toInt();
        set.first();
        for (int i = 0; i < count && !set.eof(); ++i, set.next()) {
            set.edit();
            set.fieldByName(u"TaskName")->setAsString(QStringLiteral("batch"));
            set.post();
        }
        // An insert writes any edits still queued, so everything is on its way to the database.
        set.append();
        set.fieldByName(u"TaskName")->setAsString(QStringLiteral("batch"));
        set.post();
        std::printf("posted\n");
        std::fflush(stdout);
        QThread::sleep(60); // the parent kills us long before this ends
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 3;
}
