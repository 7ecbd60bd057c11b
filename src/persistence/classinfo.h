// Published properties: a small table per class that names each property, its kind and
// how to read and write it, in the declared order (which is the written order). The
// object writer and reader walk these tables generically; no class has its own code.
//
// Why our own table and not Q_GADGET/Q_PROPERTY: the project model is plain C++ with
// no meta-object per task, its collections and owned sub-objects are not QVariant
// types, and a QVariant round trip per property would cost more than the whole save.
// A table also describes objects the model keeps as plain values (the fill, stroke and
// font of an appearance hold a colour only) through small value proxies.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

enum class TKyrVexPropertyKind {
    Integer,
    Int64,
    Boolean,
    Enumeration,
    Set,
    Float,
    String,
    Color,
    Event,
    Object,
    Collection,
    Picture,
    Reference,
};

// Integer, 64-bit, enumeration ordinal, set mask and colour travel as qint64.
using TKyrVexPropertyValue = std::variant<bool, qint64, double, QString, QByteArray>;

// What the class registry may find under a "$type" name.
enum class TKyrVexClassKind { Component, CollectionItem, Persistent, Plain, NonClass };

class TKyrVexClassInfo;

struct TKyrVexPropertyInfo {
    QLatin1StringView Name;
    TKyrVexPropertyKind Kind = TKyrVexPropertyKind::Integer;
    // Enumeration and set: the value names in ordinal order.
    std::vector<QLatin1StringView> ValueNames;

    // Simple kinds; an empty Set means read-only (the value is read and ignored).
    std::function<TKyrVexPropertyValue(const void*)> Get;
    std::function<void(void*, const TKyrVexPropertyValue&)> Set;

    // Object: the sub-object's class; Collection: the item class.
    const TKyrVexClassInfo* ObjectClass = nullptr;
    // Object: hands the owned sub-object (or a proxy, written back afterwards) to the visitor.
    std::function<void(const void*, const std::function<void(const void*)>&)> VisitObject;
    std::function<void(void*, const std::function<void(void*)>&)> EditObject;

    // Collection.
    std::function<int(const void*)> ItemCount;
    std::function<const void*(const void*, int)> ItemAt;
    std::function<void(void*)> ClearItems;
    std::function<void*(void*)> AddItem;

    bool IsReadOnly() const { return !Set && !EditObject && !AddItem; }
};

class TKyrVexClassInfo
{
public:
    TKyrVexClassInfo(QLatin1StringView AName, TKyrVexClassKind AKind, const TKyrVexClassInfo* ABase = nullptr)
        : FName(AName), FKind(AKind), FBase(ABase)
    {
    }
    // ADescribe(*this) adds the properties (through a TKyrVexClassBuilder).
    template <class Describe>
    TKyrVexClassInfo(QLatin1StringView AName, TKyrVexClassKind AKind, const TKyrVexClassInfo* ABase,
                     Describe ADescribe)
        : TKyrVexClassInfo(AName, AKind, ABase)
    {
        ADescribe(*this);
    }
    TKyrVexClassInfo(const TKyrVexClassInfo&) = delete;
    TKyrVexClassInfo& operator=(const TKyrVexClassInfo&) = delete;

    QLatin1StringView Name() const { return FName; }
    TKyrVexClassKind Kind() const { return FKind; }
    const TKyrVexClassInfo* Base() const { return FBase; }
    bool InheritsFrom(const TKyrVexClassInfo& AOther) const;

    const std::vector<TKyrVexPropertyInfo>& Properties() const { return FProperties; }
    // Case-insensitive; AHint is the index after the last match, so members in written
    // order are found with one comparison each.
    const TKyrVexPropertyInfo* FindProperty(QStringView AName, std::size_t& AHint) const;
    const TKyrVexPropertyInfo* FindProperty(QLatin1StringView AName, std::size_t& AHint) const;

    void Add(TKyrVexPropertyInfo AProperty)
    {
        FNames.push_back(AProperty.Name);
        FProperties.push_back(std::move(AProperty));
    }

private:
    template <class View>
    const TKyrVexPropertyInfo* Find(View AName, std::size_t& AHint) const;

    QLatin1StringView FName;
    TKyrVexClassKind FKind;
    const TKyrVexClassInfo* FBase;
    std::vector<TKyrVexPropertyInfo> FProperties;
    // The names alone, packed, for the lookup of every member read.
    std::vector<QLatin1StringView> FNames;
};

// The written order of member names: letter by letter with ASCII letters folded to upper
// case, a prefix first. Tables are declared in this order (a test checks it).
bool KyrVexPropertyNameLess(QLatin1StringView A, QLatin1StringView B);

// Typed construction of a class table: the lambdas take the object as T.
template <class T>
class TKyrVexClassBuilder
{
public:
    explicit TKyrVexClassBuilder(TKyrVexClassInfo& AClass) : FClass(AClass) {}

    template <class V, class Get>
    TKyrVexClassBuilder& ReadOnly(const char* AName, TKyrVexPropertyKind AKind, Get AGet)
    {
        FClass.Add(MakeScalar<V>(AName, AKind, std::move(AGet)));
        return *this;
    }

    template <class V, class Get, class Set>
    TKyrVexClassBuilder& Scalar(const char* AName, TKyrVexPropertyKind AKind, Get AGet, Set ASet)
    {
        TKyrVexPropertyInfo info = MakeScalar<V>(AName, AKind, std::move(AGet));
        info.Set = MakeSetter<V>(std::move(ASet));
        FClass.Add(std::move(info));
        return *this;
    }

    // An enumeration or set with the names of its values.
    template <class Get, class Set>
    TKyrVexClassBuilder& Named(const char* AName, TKyrVexPropertyKind AKind, std::vector<QLatin1StringView> ANames,
                               Get AGet, Set ASet)
    {
        TKyrVexPropertyInfo info = MakeScalar<qint64>(AName, AKind, std::move(AGet));
        info.Set = MakeSetter<qint64>(std::move(ASet));
        info.ValueNames = std::move(ANames);
        FClass.Add(std::move(info));
        return *this;
    }

    TKyrVexClassBuilder& Event(const char* AName)
    {
        TKyrVexPropertyInfo info;
        info.Name = QLatin1StringView(AName);
        info.Kind = TKyrVexPropertyKind::Event;
        FClass.Add(std::move(info));
        return *this;
    }

    // An owned sub-object; AAccess is a generic lambda returning the sub-object by reference.
    template <class Sub, class Access>
    TKyrVexClassBuilder& Object(const char* AName, const TKyrVexClassInfo& ASubClass, Access AAccess)
    {
        TKyrVexPropertyInfo info;
        info.Name = QLatin1StringView(AName);
        info.Kind = TKyrVexPropertyKind::Object;
        info.ObjectClass = &ASubClass;
        info.VisitObject = [AAccess](const void* AObject, const std::function<void(const void*)>& AVisit) {
            const Sub& sub = AAccess(*static_cast<const T*>(AObject));
            AVisit(&sub);
        };
        info.EditObject = [AAccess](void* AObject, const std::function<void(void*)>& AVisit) {
            Sub& sub = AAccess(*static_cast<T*>(AObject));
            AVisit(&sub);
        };
        FClass.Add(std::move(info));
        return *this;
    }

    // A sub-object the owner keeps as plain values: a proxy is made from the owner,
    // visited, and (when editing) stored back.
    template <class Proxy, class Get, class Set>
    TKyrVexClassBuilder& ProxyObject(const char* AName, const TKyrVexClassInfo& ASubClass, Get AGet, Set ASet)
    {
        TKyrVexPropertyInfo info;
        info.Name = QLatin1StringView(AName);
        info.Kind = TKyrVexPropertyKind::Object;
        info.ObjectClass = &ASubClass;
        info.VisitObject = [AGet](const void* AObject, const std::function<void(const void*)>& AVisit) {
            const Proxy proxy = AGet(*static_cast<const T*>(AObject));
            AVisit(&proxy);
        };
        info.EditObject = [AGet, ASet](void* AObject, const std::function<void(void*)>& AVisit) {
            T& owner = *static_cast<T*>(AObject);
            Proxy proxy = AGet(owner);
            AVisit(&proxy);
            ASet(owner, proxy);
        };
        FClass.Add(std::move(info));
        return *this;
    }

    // An owned collection; AAccess is a generic lambda returning it by reference, AAdd
    // appends a blank item and returns it.
    template <class Item, class Access, class AddItem>
    TKyrVexClassBuilder& Collection(const char* AName, const TKyrVexClassInfo& AItemClass, Access AAccess,
                                    AddItem AAdd)
    {
        TKyrVexPropertyInfo info;
        info.Name = QLatin1StringView(AName);
        info.Kind = TKyrVexPropertyKind::Collection;
        info.ObjectClass = &AItemClass;
        info.ItemCount = [AAccess](const void* AObject) { return AAccess(*static_cast<const T*>(AObject)).Count(); };
        info.ItemAt = [AAccess](const void* AObject, int AIndex) -> const void* {
            return static_cast<const Item*>(AAccess(*static_cast<const T*>(AObject)).Items(AIndex));
        };
        info.ClearItems = [AAccess](void* AObject) { AAccess(*static_cast<T*>(AObject)).Clear(); };
        info.AddItem = [AAccess, AAdd](void* AObject) -> void* {
            return static_cast<Item*>(AAdd(AAccess(*static_cast<T*>(AObject))));
        };
        FClass.Add(std::move(info));
        return *this;
    }

private:
    template <class V, class Get>
    static TKyrVexPropertyInfo MakeScalar(const char* AName, TKyrVexPropertyKind AKind, Get AGet)
    {
        TKyrVexPropertyInfo info;
        info.Name = QLatin1StringView(AName);
        info.Kind = AKind;
        info.Get = [get = std::move(AGet)](const void* AObject) -> TKyrVexPropertyValue {
            return V(get(*static_cast<const T*>(AObject)));
        };
        return info;
    }
    template <class V, class Set>
    static std::function<void(void*, const TKyrVexPropertyValue&)> MakeSetter(Set ASet)
    {
        return [set = std::move(ASet)](void* AObject, const TKyrVexPropertyValue& AValue) {
            set(*static_cast<T*>(AObject), std::get<V>(AValue));
        };
    }

    TKyrVexClassInfo& FClass;
};

// Classes by name, for creating the items of collections from their "$type".
class TKyrVexClassRegistry
{
public:
    void Register(const TKyrVexClassInfo& AClass);
    const TKyrVexClassInfo* Find(QStringView AName) const;

private:
    std::vector<const TKyrVexClassInfo*> FClasses;
};

TKyrVexClassRegistry& KyrVexClassRegistry();
