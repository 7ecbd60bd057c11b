// Plan files on disk, read whole and written whole or piece by piece, for every reader and
// writer of the program.
//
// Reading stops at a size limit, far above any real plan (a 1,000,000-task JSON file is
// about 1.4 GB), so that a device without end or a stray huge file is refused by name
// instead of eating all memory.
//
// Writing replaces a regular file (or creates a new one) only once the whole text is
// written, through a temporary file renamed over it; a symbolic link is followed and its
// target replaced. Any other existing target, such as a pipe, a device or the process's own
// /dev/stdout, is not a file to replace: it is opened and written in place, every write
// checked, so a full device fails instead of turning into a file.
//
// Errors come back as one message that names the file once and the system's cause.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

class TKyrVexTextFile
{
public:
    static constexpr qint64 MaxSize = qint64(4) << 30;

    // Reads from the device's current position to its end into out. Returns the error
    // ("source: cause"), or an empty text when all was read.
    [[nodiscard]] static QString ReadAll(QIODevice& device, const QString& source, QByteArray& out,
                                         qint64 limit = MaxSize);
    [[nodiscard]] static QString ReadFile(const QString& fileName, QByteArray& out, qint64 limit = MaxSize);
    // Returns the error ("file: cause"), or an empty text when all was written.
    [[nodiscard]] static QString WriteFile(const QString& fileName, const QByteArray& data);
    // The same for a text written piece by piece: write puts it on the device it is given and
    // returns the cause of a failure, or an empty text. A file being replaced stays whole when
    // write fails.
    using Writer = std::function<QString(QIODevice& device)>;
    [[nodiscard]] static QString WriteFile(const QString& fileName, const Writer& write);
    // Writes all of data to device; the device's error, or an empty text.
    [[nodiscard]] static QString WriteAll(QIODevice& device, const QByteArray& data);
};
