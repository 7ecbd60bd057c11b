/*
 * Keeps the registered persistence in a file-level pointer and wraps its reader and writer with
 * file handling and the appearance flag. File saves go through QSaveFile, so the target is not
 * replaced until the commit succeeds.
 */
#include "graphics/settingspersistence.h"

#include <QFile>
#include <QSaveFile>

namespace {

TKyrVexSettingsPersistence* GPersistence = nullptr;

class TFlagGuard
{
public:
    // The destructor clears the flag to false rather than restoring its earlier value.
    TFlagGuard(bool& AFlag, bool AValue)
        : FFlag(AFlag)
    {
        FFlag = AValue;
    }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

void KyrVexSetSettingsPersistence(TKyrVexSettingsPersistence* APersistence)
{
    GPersistence = APersistence;
}

TKyrVexSettingsPersistence* KyrVexSettingsPersistence()
{
    return GPersistence;
}

bool KyrVexSaveSettingsToStream(QObject& AObject, bool& AAppearancePersisting, QIODevice& AStream,
                                bool AAppearanceOnly)
{
    if (!GPersistence)
        return false;
    TFlagGuard flag(AAppearancePersisting, AAppearanceOnly);
    return GPersistence->WriteSettings(AObject, AStream);
}

bool KyrVexSaveSettingsToFile(QObject& AObject, bool& AAppearancePersisting, const QString& AFileName,
                              bool AAppearanceOnly)
{
    // Checked before opening, so no save file is created when nothing is registered.
    if (!GPersistence)
        return false;
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!KyrVexSaveSettingsToStream(AObject, AAppearancePersisting, file, AAppearanceOnly)) {
        // Cancelling makes the save file discard its data, leaving any existing file untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool KyrVexLoadSettingsFromStream(QObject& AObject, QIODevice& AStream)
{
    return GPersistence && GPersistence->ReadSettings(AObject, AStream);
}

bool KyrVexLoadSettingsFromFile(QObject& AObject, const QString& AFileName)
{
    if (!GPersistence)
        return false;
    QFile file(AFileName);
    // A file that fails to open short-circuits to false without calling the reader.
    return file.open(QIODevice::ReadOnly) && KyrVexLoadSettingsFromStream(AObject, file);
}
