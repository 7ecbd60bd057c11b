// --render draws the chart of the chosen project into a PNG file.
#include "app/rendercommand.h"
#include "commandlinerun.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RenderCommand, DrawsTheSampleProjectAtTheAskedSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.png");
    // Fixing --now makes the sample project's dates the same on any day the test runs; only the
    // PNG's existence and its 900 by 300 pixel size are checked, not what it shows.
    const CommandRun run = RunWith({"--sample", "--now", "2024-03-05 10:15", "--render", file, "--size", "900x300"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(900, 300));
}

TEST(RenderCommand, AFileThatCannotBeWrittenIsAFileErrorNamingIt)
{
    // No --size is given, so the only failure is the write, and the exit code must be the
    // file-error one, not the usage one.
    const CommandRun run = RunWith({"--render", "/nonexistent-folder/chart.png"});
    EXPECT_EQ(run.code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(run.err.contains("/nonexistent-folder/chart.png")) << run.err.toStdString();
}

TEST(RenderCommand, SizeIsCheckedAndBelongsToRender)
{
    struct Case {
        QStringList Arguments;
        const char* Message;
    };
    // "50x300" is refused with the same message as a value with no numbers at all; a valid --size
    // without --render is still a usage error.
    const Case cases[] = {
        {{"--render", "x.png", "--size", "50x300"}, "--size wants WxH"},
        {{"--render", "x.png", "--size", "wide"}, "--size wants WxH"},
        {{"--list", "--size", "900x300"}, "--size goes with --render"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunWith(c.Arguments);
        EXPECT_EQ(run.code, KyrVexUsageExitCode) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.Message))) << run.err.toStdString();
    }
    // Surrounding blanks are trimmed, so " 1920x1080 " parses to 1920 by 1080.
    EXPECT_EQ(KyrVexParseRenderSize(" 1920x1080 "), QSize(1920, 1080));
}
