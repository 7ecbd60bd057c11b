// The general writer and reader of published properties over the JSON layer.
//
// Writing: "{", "$type" first, then each property of the class table in order. Reading
// runs twice over the text in memory: a validation pass (syntax, "$type" members and
// names, registered classes) that touches nothing, then the pass that applies. So a
// broken file never leaves a half-loaded object behind.
//
// A component (the root of a document, such as a project) may veto its own properties:
// the exclusion list of framework property names, then OnCanSaveProperty/OnCanLoadProperty.
#pragma once

#include "persistence/jsonerror.h"
#include "persistence/classinfo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <functional>

class QIODevice;
class TKyrVexJsonReader;
class TKyrVexJsonWriter;

// An object and its class table; TypeName overrides the written "$type" when set.
struct TKyrVexObjectRef {
    const TKyrVexClassInfo* Class = nullptr;
    void* Instance = nullptr;
    QLatin1StringView TypeName;
};

class TKyrVexPersistence
{
public:
    // AAllow starts true; a handler sets it false to skip the property.
    using TKyrVexPropertyVetoEvent =
        std::function<void(const TKyrVexClassInfo& AClass, QLatin1StringView APropertyName, bool& AAllow)>;

    TKyrVexPropertyVetoEvent OnCanSaveProperty;
    TKyrVexPropertyVetoEvent OnCanLoadProperty;

    // Framework property names of a component that are never written or read.
    static bool IsExcluded(QLatin1StringView APropertyName);

    // AReserve: the expected size, so that a large document is not copied while it grows.
    TKyrVexPersistenceResult SaveToBytes(const TKyrVexObjectRef& AObject, QByteArray& AOut,
                                         qsizetype AReserve = 0) const;
    // Writes onto the device piece by piece; a device error fails with the device's message.
    TKyrVexPersistenceResult SaveToStream(const TKyrVexObjectRef& AObject, QIODevice& AStream) const;
    // Values of the wrong type are skipped and reported in the result's warnings, by member
    // path; an owned object or collection of the wrong type fails with its path and offset.
    TKyrVexPersistenceResult LoadFromBytes(const TKyrVexObjectRef& AObject, QByteArrayView AText) const;

    // Writes into memory first, then to the device in one piece.
    TKyrVexPersistenceResult SaveSettingsToStream(const TKyrVexObjectRef& AObject, QIODevice& AStream) const;
    // Through QSaveFile: the old file stays whole until the new one is complete.
    TKyrVexPersistenceResult SaveSettingsToFile(const TKyrVexObjectRef& AObject, const QString& AFileName) const;
    // Reads the device from its start (when it can seek) into memory, then the object.
    TKyrVexPersistenceResult LoadSettingsFromStream(const TKyrVexObjectRef& AObject, QIODevice& AStream) const;
    TKyrVexPersistenceResult LoadSettingsFromFile(const TKyrVexObjectRef& AObject, const QString& AFileName) const;

    // The whole readable content of a device or file, within TKyrVexTextFile's size limit;
    // an error result (naming the file) for a device error or a larger input.
    static TKyrVexPersistenceResult ReadAll(QIODevice& AStream, QByteArray& AOut);
    static TKyrVexPersistenceResult ReadFile(const QString& AFileName, QByteArray& AOut);
    // The result of loading the bytes of the file, naming it in the error or the warnings.
    static TKyrVexPersistenceResult NameFile(TKyrVexPersistenceResult AResult, const QString& AFileName);
    // Written whole or in place as TKyrVexTextFile does.
    static TKyrVexPersistenceResult WriteFile(const QString& AFileName, const QByteArray& AData);

private:
    class TObjectReader;
    bool MaySave(const TKyrVexClassInfo& AClass, const TKyrVexPropertyInfo& AProperty) const;
    bool MayLoad(const TKyrVexClassInfo& AClass, const TKyrVexPropertyInfo& AProperty) const;
    void WriteObject(TKyrVexJsonWriter& AWriter, const TKyrVexClassInfo& AClass, const void* AObject,
                     QLatin1StringView ATypeName) const;
    void WriteProperty(TKyrVexJsonWriter& AWriter, const TKyrVexPropertyInfo& AProperty, const void* AObject) const;
};
