// libFuzzer target of the project JSON reader: any input must load or fail with a
// message, never crash, hang or leak; a project that loaded must save again.
#include "model/ganttproject.h"
#include "persistence/jsonerror.h"
#include "persistence/jsonreader.h"
#include "persistence/projectjson.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QByteArrayView input(reinterpret_cast<const char*>(AData), qsizetype(ASize));

    // The bare token stream, with its own error path.
    try {
        TKyrVexJsonReader reader(input);
        while (reader.Next() != TKyrVexJsonToken::EndOfInput) {
        }
    } catch (const EKyrVexJsonError&) {
    }

    TKyrVexGanttProject project;
    const TKyrVexPersistenceResult loaded = KyrVexLoadProjectFromJSON(project, input);
    if (!loaded) {
        if (loaded.Error.isEmpty())
            std::abort();
        return 0;
    }
    QByteArray saved;
    // The writer adds the members a file may leave out, so a tree loaded at the very
    // nesting limit may be refused; nothing else may fail.
    if (const TKyrVexPersistenceResult result = KyrVexSaveProjectToJSON(project, saved); !result) {
        if (result.Error != QLatin1StringView("Maximum level of nested structured reached."))
            std::abort();
        return 0;
    }
    // What the program wrote it must read.
    TKyrVexGanttProject again;
    if (!KyrVexLoadProjectFromJSON(again, saved))
        std::abort();
    return 0;
}
