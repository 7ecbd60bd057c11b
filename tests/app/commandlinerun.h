// Runs the command line in-process and keeps what it printed.
#pragma once

#include "app/commandline.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct CommandRun
{
    int code;
    QString out;
    QString err;
};

inline CommandRun RunWith(QStringList arguments)
{
    arguments.prepend(QStringLiteral("kyrvex-gantt"));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = KyrVexRunCommandLine(arguments, outStream, errStream);
    return {code, out, err};
}
