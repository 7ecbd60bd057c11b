// Plan files read whole within a size limit, however endless the source.
#include "model/textfile.h"

#include <gtest/gtest.h>

#include <QBuffer>

TEST(TextFile, ReadingStopsAtTheLimitAndNamesTheSource)
{
    // 3 << 20 bytes is 3 MB; /dev/zero never ends, so reading must stop at the limit, name the
    // path in its message and leave data empty.
    constexpr qint64 Limit = 3 << 20;
    QByteArray data;
    const QString endless = TKyrVexTextFile::ReadFile(QStringLiteral("/dev/zero"), data, Limit);
    EXPECT_TRUE(endless.startsWith(QStringLiteral("/dev/zero: larger than 3 MB"))) << endless.toStdString();
    EXPECT_TRUE(data.isEmpty());

    QBuffer buffer;
    buffer.setData(QByteArray(Limit, 'x'));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Exactly Limit bytes pass with no message; after rewinding, the same data checked against
    // Limit - 1 gives a message.
    EXPECT_EQ(TKyrVexTextFile::ReadAll(buffer, QStringLiteral("buffer"), data, Limit), QString());
    EXPECT_EQ(data.size(), Limit);
    buffer.seek(0);
    EXPECT_FALSE(TKyrVexTextFile::ReadAll(buffer, QStringLiteral("buffer"), data, Limit - 1).isEmpty());
}
