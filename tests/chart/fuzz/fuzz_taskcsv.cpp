// libFuzzer target: any bytes loaded as a task CSV file. Besides crashes and sanitizer
// reports it checks that a loaded project, once written, reads back to the same text. A
// refusal (a hierarchy too deep) is an answer, as long as it says why.
#include "chart/fileerror.h"
#include "chart/gantttaskcsv.h"
#include "model/ganttproject.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

QString WrittenAfterLoading(const QString& text)
{
    TKyrVexGanttProject project;
    project.SetDefaultStates();
    TKyrVexGanttTaskCSV::LoadCSVFromText(project, text, u';');
    return TKyrVexGanttTaskCSV::SaveCSVToText(project, u';');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the delimiter (or detection) and the encoding asked for.
    static const QString delimiters = QStringLiteral(",;#\t|@*-+&\"");
    const std::uint8_t choice = data[0];
    const QChar delimiter = choice % 12 == 11 ? QChar() : delimiters[choice % 12];
    const TKyrVexCSVEncoding encoding = (choice & 0x80) ? TKyrVexCSVEncoding{QByteArrayLiteral("UTF-16LE"), false}
                                                        : TKyrVexCSVEncoding::Ansi();
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    TKyrVexGanttProject project;
    project.SetDefaultStates();
    try {
        TKyrVexGanttTaskCSV::LoadCSVFromStream(project, buffer, encoding, delimiter);
    } catch (const EKyrVexFileError& error) {
        if (error.Message().isEmpty() || project.GetTasksCount() != 0)
            std::abort();
        return 0;
    }
    const QString written = TKyrVexGanttTaskCSV::SaveCSVToText(project, u';');
    if (WrittenAfterLoading(written) != written)
        std::abort();
    return 0;
}
