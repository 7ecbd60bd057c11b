#pragma once
// Application data that columns, nodes, values and virtual nodes carry for their user.
// The list never reads it; objects referenced here are not owned.

#include <QString>
#include <QtGlobal>

struct TKyrVexGanttListAppData {
    QString DataString;
    void* DataObject = nullptr;
    qint64 DataInteger = 0;
    bool DataBoolean = false;
    void* DataPointer = nullptr;
    QString DBKey;
};
