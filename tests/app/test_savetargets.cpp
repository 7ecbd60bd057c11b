// Where a save lands: a regular file or a new path is replaced whole, through a symbolic
// link too; any other existing target (a pipe, a device) is written in place.
#include "commandlinerun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One save format: its command-line option and the bytes a file written in it must start with,
// which is all the checks compare.
struct Format
{
    const char* Option;
    QByteArray Start;
};

const Format Formats[] = {{"--save-csv", "WBS;Name;"}, {"--save-json", R"({"$type":"TKyrVexGanttProject")"}};

// Gives empty bytes when the file cannot be opened, so a missing file fails the startsWith checks
// instead of the read.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat does not follow symbolic links, so this reports the kind of the path itself; a failing
// call counts as not a pipe.
bool IsFifo(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

TEST(SaveTargets, EachKindOfTargetGetsTheWholeTextAndKeepsItsKind)
{
    for (const Format& format : Formats) {
        SCOPED_TRACE(format.Option);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());

        // The file already holds other text, so the save has to replace existing content for the
        // new header to come first.
        const QString regular = dir.filePath("plan");
        QFile old(regular);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content that is longer than nothing");
        old.close();
        ASSERT_EQ(RunWith({format.Option, regular}).code, 0);
        EXPECT_TRUE(ReadFile(regular).startsWith(format.Start));

        const QString target = dir.filePath("target");
        const QString link = dir.filePath("link");
        ASSERT_TRUE(QFile(regular).copy(target));
        // Saving through the link must leave the link in place, pointing at the same target, and
        // put the new text into that target.
        ASSERT_TRUE(QFile::link(target, link));
        ASSERT_EQ(RunWith({format.Option, link}).code, 0);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        EXPECT_TRUE(ReadFile(target).startsWith(format.Start));

        // The reader end is open without blocking, and the small plan fits the pipe's buffer.
        const QString fifo = dir.filePath("fifo");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a fifo for writing waits for a reader, so the reader end is opened before the
        // save runs.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const CommandRun toFifo = RunWith({format.Option, fifo});
        EXPECT_EQ(toFifo.code, 0) << toFifo.err.toStdString();
        // One read of at most 64 KiB; a failed read returns -1 and becomes an empty buffer, which
        // then fails the start check.
        QByteArray received(1 << 16, '\0');
        const ssize_t count = ::read(reader, received.data(), received.size());
        ::close(reader);
        received.resize(count > 0 ? count : 0);
        EXPECT_TRUE(received.startsWith(format.Start)) << received.left(40).toStdString();
        // The path must still be a pipe after the save, not replaced by a regular file.
        EXPECT_TRUE(IsFifo(fifo));
    }
}

TEST(SaveTargets, AFullDeviceFailsWithTheCauseAndTheNameOnce)
{
    for (const Format& format : Formats) {
        // Writes to /dev/full fail with ENOSPC; the error must carry that cause and name the path
        // exactly once, and the device must not be turned into a regular file.
        const CommandRun run = RunWith({format.Option, "/dev/full"});
        EXPECT_EQ(run.code, KyrVexFileErrorExitCode) << format.Option;
        EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.toStdString();
        EXPECT_EQ(run.err.count("/dev/full"), 1) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo("/dev/full").isFile());
    }
}
