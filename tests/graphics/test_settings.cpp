// Settings persistence seam of the control and component bases.
#include "graphics/customcomponent.h"
#include "graphics/customcontrol.h"
#include "graphics/settingspersistence.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes "name=value" of one property; fails on request.
class FakePersistence : public TKyrVexSettingsPersistence
{
public:
    // Records whether the control was in appearance-only mode while the write ran, so a test can
    // see that SaveSettingsToFile's second argument reaches the persistence. With FailWrite set,
    // it writes "partial" and returns false, which lets a test check that a failed save leaves the
    // earlier file content in place.
    bool WriteSettings(QObject& AObject, QIODevice& ADevice) override
    {
        // Only controls have the appearance flag, so for any other object SeenAppearanceOnly keeps
        // its previous value.
        if (auto* control = qobject_cast<TKyrVexCustomControl*>(&AObject))
            SeenAppearanceOnly = control->AppearancePersisting();
        if (FailWrite) {
            ADevice.write("partial");
            return false;
        }
        ADevice.write("AllowFocus=" + AObject.property("AllowFocus").toString().toUtf8());
        return true;
    }
    bool ReadSettings(QObject& AObject, QIODevice& ADevice) override
    {
        const QByteArray line = ADevice.readAll();
        // A stream that does not begin with the prefix is refused, and the object is left
        // untouched.
        if (!line.startsWith("AllowFocus="))
            return false;
        // mid(11) skips the 11 characters of "AllowFocus=". Any tail other than exactly "true"
        // sets the property to false.
        AObject.setProperty("AllowFocus", line.mid(11) == "true");
        return true;
    }
    bool FailWrite = false;
    bool SeenAppearanceOnly = false;
};

class Settings : public ::testing::Test
{
protected:
    // Members are destroyed after the destructor body runs, so the registration is cleared before
    // Persistence goes away.
    Settings() { KyrVexSetSettingsPersistence(&Persistence); }
    ~Settings() override { KyrVexSetSettingsPersistence(nullptr); }
    FakePersistence Persistence;
};

} // namespace

TEST_F(Settings, SaveAndLoadThroughTheRegisteredPersistence)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("control.settings"));
    TKyrVexCustomControl control;
    control.SetAllowFocus(false);
    // Passing true asks for an appearance-only save. The fake sees the flag on during the write,
    // and the next check shows it is off again afterwards.
    ASSERT_TRUE(control.SaveSettingsToFile(path, true));
    EXPECT_TRUE(Persistence.SeenAppearanceOnly);
    EXPECT_FALSE(control.AppearancePersisting());

    TKyrVexCustomControl other;
    ASSERT_TRUE(other.LoadSettingsFromFile(path));
    EXPECT_FALSE(other.AllowFocus());

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(other.SaveSettingsToStream(buffer));
    // A stream save made without the flag passes false through to the persistence.
    EXPECT_FALSE(Persistence.SeenAppearanceOnly);
    EXPECT_EQ(buffer.data(), "AllowFocus=false");
}

TEST_F(Settings, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("control.settings"));
    TKyrVexCustomControl control;
    // This first save writes the default value, "AllowFocus=true", which the last check expects to
    // survive.
    ASSERT_TRUE(control.SaveSettingsToFile(path));
    Persistence.FailWrite = true;
    // The failing write must neither replace the file nor leave the appearance flag set.
    EXPECT_FALSE(control.SaveSettingsToFile(path, true));
    EXPECT_FALSE(control.AppearancePersisting());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "AllowFocus=true");
}

// Without the fixture, no persistence is registered, so both the save and the load report false.
TEST(SettingsWithoutPersistence, ReportFailure)
{
    TKyrVexCustomComponent component;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_FALSE(component.SaveSettingsToStream(buffer));
    EXPECT_FALSE(component.LoadSettingsFromFile(QStringLiteral("/nonexistent/settings")));
}
