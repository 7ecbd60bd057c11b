/*
 * Reads plan files and devices whole into a byte array under a size limit, and writes text either
 * by replacing a file or by writing straight onto a device. ReadFile opens the file and passes it
 * to ReadAll. Both WriteFile overloads go through ResolveTarget, which chooses between WriteWhole,
 * a save file committed only when the writer succeeds, and WriteInPlace. Every failure comes back
 * as one message built by Error.
 */
#include "model/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QString Error(const QString& source, const QString& cause)
{
    // With no source name the cause stands alone, so an unnamed unreadable device yields just "not
    // open for reading".
    return source.isEmpty() ? cause : QStringLiteral("%1: %2").arg(source, cause);
}

QString TooLarge(const QString& source, qint64 limit)
{
    // The limit is shown in whole mebibytes: MaxSize, 4 << 30, reads as "larger than 4096 MB".
    return Error(source, QStringLiteral("larger than %1 MB, the most a plan file may have; nothing was read")
                             .arg(limit / (1024 * 1024)));
}

// Paths under these name devices or the files this process has open.
bool IsSystemPath(const QString& path)
{
    return path.startsWith(QLatin1StringView("/dev/")) || path.startsWith(QLatin1StringView("/proc/"));
}

struct Target
{
    QString Path;  // the file to replace: the end of any chain of symbolic links
    bool InPlace;  // not a file to replace: written as it is
};

Target ResolveTarget(const QString& fileName)
{
    // A name already under /dev/ or /proc/ is written in place before any link is followed.
    Target target{fileName, IsSystemPath(fileName)};
    // A bounded number of hops: a loop of links is then opened, and fails, as it is.
    for (int hop = 0; hop < 40 && QFileInfo(target.Path).isSymLink(); ++hop) {
        target.Path = QFileInfo(target.Path).symLinkTarget();
        // Once any hop passes through a system path the target stays in place, wherever later
        // links lead.
        target.InPlace = target.InPlace || IsSystemPath(target.Path);
    }
    const QFileInfo info(fileName);
    // An existing pipe or device is never replaced; a missing name goes through the save file and
    // is created.
    target.InPlace = target.InPlace || (info.exists() && !info.isFile() && !info.isDir());
    return target;
}

QString WriteInPlace(const QString& fileName, const TKyrVexTextFile::Writer& write)
{
    QFile file(fileName);
    // Append: a redirected standard output keeps what was written before.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return Error(fileName, file.errorString());
    if (const QString cause = write(file); !cause.isEmpty())
        return Error(fileName, cause);
    // The error state is read after close, so a failure while closing is reported too.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return Error(fileName, file.errorString());
    return {};
}

QString WriteWhole(const QString& fileName, const QString& path, const TKyrVexTextFile::Writer& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Error(fileName, file.errorString());
    if (const QString cause = write(file); !cause.isEmpty()) {
        // Nothing is committed, so the file being replaced keeps its old content.
        file.cancelWriting();
        return Error(fileName, cause);
    }
    if (!file.commit())
        return Error(fileName, file.errorString());
    return {};
}

} // namespace

QString TKyrVexTextFile::ReadAll(QIODevice& device, const QString& source, QByteArray& out, qint64 limit)
{
    if (!device.isReadable())
        return Error(source, QStringLiteral("not open for reading"));
    // Random-access devices are measured before reading; sequential ones only as chunks arrive.
    if (!device.isSequential() && device.size() - device.pos() > limit)
        return TooLarge(source, limit);
    out.clear();
    if (!device.isSequential())
        out.reserve(device.size() - device.pos());
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        const qsizetype start = out.size();
        // Each pass grows the buffer by 1 MiB, reads into the new room, then shrinks back to what
        // was read; a failed read (-1) adds nothing.
        out.resize(start + Chunk);
        const qint64 count = device.read(out.data() + start, Chunk);
        out.resize(start + std::max<qint64>(count, 0));
        if (count < 0)
            return Error(source, device.errorString());
        // With a pipe that never ends, reading stops at the first chunk that takes the total past
        // the limit, and the partial data is dropped.
        if (out.size() > limit) {
            out.clear();
            return TooLarge(source, limit);
        }
        if (count == 0)
            return {};
    }
}

QString TKyrVexTextFile::ReadFile(const QString& fileName, QByteArray& out, qint64 limit)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Error(fileName, file.errorString());
    return ReadAll(file, fileName, out, limit);
}

QString TKyrVexTextFile::WriteFile(const QString& fileName, const QByteArray& data)
{
    return WriteFile(fileName, [&data](QIODevice& device) { return WriteAll(device, data); });
}

QString TKyrVexTextFile::WriteFile(const QString& fileName, const Writer& write)
{
    const Target target = ResolveTarget(fileName);
    return target.InPlace ? WriteInPlace(fileName, write) : WriteWhole(fileName, target.Path, write);
}

QString TKyrVexTextFile::WriteAll(QIODevice& device, const QByteArray& data)
{
    // A short write counts as a failure and reports the device's error.
    if (device.write(data) != data.size())
        return device.errorString();
    return {};
}
