// Shared by the JSON benchmarks: the model's benchmark tree (100,100 tasks, each
// sub-task with one dependency) and its saved file.
#pragma once

#include "model/benchtree.h"
#include "persistence/projectjson.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

inline QByteArray SaveBenchJson(TKyrVexGanttProject& AProject)
{
    QByteArray bytes;
    const TKyrVexPersistenceResult result = KyrVexSaveProjectToJSON(AProject, bytes);
    if (!result) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(result.Error));
        std::exit(1);
    }
    return bytes;
}

inline void LoadBenchJson(TKyrVexGanttProject& AProject, const QByteArray& ABytes)
{
    const TKyrVexPersistenceResult result = KyrVexLoadProjectFromJSON(AProject, ABytes);
    if (!result) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(result.Error));
        std::exit(1);
    }
}
