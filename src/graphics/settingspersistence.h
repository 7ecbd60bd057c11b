// Settings persistence of controls and components. The writer and reader of
// published properties live in the persistence layer, which registers itself
// here at start-up; the bases only bracket the call and handle the files.
#pragma once

#include <QString>

class QIODevice;
class QObject;

class TKyrVexSettingsPersistence
{
public:
    virtual ~TKyrVexSettingsPersistence() = default;
    // Writes the object's published properties; false on failure.
    virtual bool WriteSettings(QObject& AObject, QIODevice& ADevice) = 0;
    virtual bool ReadSettings(QObject& AObject, QIODevice& ADevice) = 0;
};

// Not owned; null unregisters.
void KyrVexSetSettingsPersistence(TKyrVexSettingsPersistence* APersistence);
TKyrVexSettingsPersistence* KyrVexSettingsPersistence();

// The shared steps of Save/LoadSettingsTo/FromFile/Stream: AAppearancePersisting
// is set to AAppearanceOnly for the write and cleared afterwards (on every
// path). Files are replaced atomically, so a failed save keeps the old file.
// All return false when no persistence is registered or the device fails.
bool KyrVexSaveSettingsToStream(QObject& AObject, bool& AAppearancePersisting, QIODevice& AStream,
                                bool AAppearanceOnly);
bool KyrVexSaveSettingsToFile(QObject& AObject, bool& AAppearancePersisting, const QString& AFileName,
                              bool AAppearanceOnly);
bool KyrVexLoadSettingsFromStream(QObject& AObject, QIODevice& AStream);
bool KyrVexLoadSettingsFromFile(QObject& AObject, const QString& AFileName);
