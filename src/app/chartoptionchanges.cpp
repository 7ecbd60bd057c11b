#include "app/chartoptionchanges.h"

#include "chart/ganttchart.h"
#include "persistence/chartoptionsjson.h"
#include "persistence/classinfo.h"
#include "persistence/persistence.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <array>

namespace {

using TMember = QJsonObject TKyrVexChartOptionChanges::*;

struct TOptionObject {
    const char* Name;
    const TKyrVexClassInfo& (*Class)();
    TMember Changes;
};

// In the order of the chart's published properties.
const std::array<TOptionObject, 4> OptionObjects{{
    {"Appearance", &KyrVexGanttChartAppearanceClass, &TKyrVexChartOptionChanges::Appearance},
    {"Interaction", &KyrVexGanttChartInteractionClass, &TKyrVexChartOptionChanges::Interaction},
    {"TaskListOptions", &KyrVexGanttTaskListOptionsClass, &TKyrVexChartOptionChanges::TaskListOptions},
    {"TimeLineOptions", &KyrVexGanttTimelineOptionsClass, &TKyrVexChartOptionChanges::TimeLineOptions},
}};

// The four objects of a chart, or of a set standing in for a fresh chart, in OptionObjects' order.
template <class Owner>
std::array<void*, 4> InstancesOf(Owner& AOwner)
{
    return {&AOwner.Appearance(), &AOwner.Interaction(), &AOwner.TaskListOptions(), &AOwner.TimeLineOptions()};
}

struct TFreshOptions {
    TKyrVexGanttChartAppearance FAppearance;
    TKyrVexGanttChartInteraction FInteraction;
    TKyrVexGanttTaskListOptions FTaskListOptions;
    TKyrVexGanttTimelineOptions FTimeLineOptions;
    TKyrVexGanttChartAppearance& Appearance() { return FAppearance; }
    TKyrVexGanttChartInteraction& Interaction() { return FInteraction; }
    TKyrVexGanttTaskListOptions& TaskListOptions() { return FTaskListOptions; }
    TKyrVexGanttTimelineOptions& TimeLineOptions() { return FTimeLineOptions; }
};

QJsonObject Saved(const TOptionObject& AObject, void* AInstance)
{
    QByteArray bytes;
    const TKyrVexPersistenceResult result = TKyrVexPersistence().SaveToBytes({&AObject.Class(), AInstance, {}}, bytes);
    // The tables describe every member these objects have: a failure is a broken build.
    if (!result.Ok)
        qFatal("The chart's %s do not save: %s", AObject.Name, qPrintable(result.Error));
    return QJsonDocument::fromJson(bytes).object();
}

// `AChanges` laid over `ABase`: objects member by member, anything else (values, collections) whole.
QJsonObject Merged(QJsonObject ABase, const QJsonObject& AChanges)
{
    for (auto change = AChanges.begin(); change != AChanges.end(); ++change) {
        const QJsonValue base = ABase.value(change.key());
        ABase.insert(change.key(), base.isObject() && change->isObject()
                                       ? QJsonValue(Merged(base.toObject(), change->toObject()))
                                       : QJsonValue(*change));
    }
    return ABase;
}

// The members of `ACurrent` that differ from `ADeclared`.
QJsonObject Differences(const QJsonObject& ACurrent, const QJsonObject& ADeclared)
{
    QJsonObject changes;
    for (auto member = ACurrent.begin(); member != ACurrent.end(); ++member) {
        const QJsonValue declared = ADeclared.value(member.key());
        if (member->isObject() && declared.isObject()) {
            const QJsonObject nested = Differences(member->toObject(), declared.toObject());
            if (!nested.isEmpty())
                changes.insert(member.key(), nested);
        } else if (*member != declared) {
            changes.insert(member.key(), *member);
        }
    }
    return changes;
}

// The first member of `AChanges` that the class does not publish, or whose value cannot hold
// the owned object or collection it names: "<path>: <what is wrong>"; empty when there is none.
// Scalar values and collection items are checked by the reader.
QString StructureFault(const TKyrVexClassInfo& AClass, const QJsonObject& AChanges, const QString& APath)
{
    for (auto member = AChanges.begin(); member != AChanges.end(); ++member) {
        if (member.key() == QLatin1StringView("$type"))
            continue;
        std::size_t hint = 0;
        const TKyrVexPropertyInfo* property = AClass.FindProperty(QStringView(member.key()), hint);
        const QString path = APath + u'.' + member.key();
        if (!property)
            return QStringLiteral("%1 is not a member the chart has").arg(path);
        if (property->Kind == TKyrVexPropertyKind::Collection && !member->isArray())
            return QStringLiteral("%1 is not a list").arg(path);
        if (property->Kind != TKyrVexPropertyKind::Object)
            continue;
        if (!member->isObject())
            return QStringLiteral("%1 is not an object").arg(path);
        if (const QString fault = StructureFault(*property->ObjectClass, member->toObject(), path); !fault.isEmpty())
            return fault;
    }
    return {};
}

// The object with the "$type" members the reader needs, where a person writing a form left
// them out (the items of a collection, and objects inside them, have no base to take them from).
QJsonObject Typed(const TKyrVexClassInfo& AClass, QJsonObject AObject)
{
    if (!AObject.contains(QLatin1StringView("$type")))
        AObject.insert(QLatin1StringView("$type"), QString(AClass.Name()));
    for (auto member = AObject.begin(); member != AObject.end(); ++member) {
        std::size_t hint = 0;
        const TKyrVexPropertyInfo* property = AClass.FindProperty(QStringView(member.key()), hint);
        if (!property || !property->ObjectClass)
            continue;
        if (member->isObject()) {
            *member = Typed(*property->ObjectClass, member->toObject());
        } else if (member->isArray()) {
            QJsonArray items = member->toArray();
            for (auto item = items.begin(); item != items.end(); ++item) {
                if (item->isObject())
                    *item = Typed(*property->ObjectClass, item->toObject());
            }
            *member = items;
        }
    }
    return AObject;
}

// Lays the changes over the object's current members. What the reader refused, as
// "<path>.<member>: <what was wrong>", or empty.
QString Apply(const TOptionObject& AObject, void* AInstance, const QJsonObject& AChanges, const QString& APath)
{
    if (AChanges.isEmpty())
        return {};
    const QByteArray text = QJsonDocument(Merged(Saved(AObject, AInstance), AChanges)).toJson(QJsonDocument::Compact);
    const TKyrVexPersistenceResult result = TKyrVexPersistence().LoadFromBytes({&AObject.Class(), AInstance, {}}, text);
    // The offset the reader names is in the merged text, not in the form file.
    static const QRegularExpression offset(QStringLiteral(" \\(byte offset \\d+\\)$"));
    if (!result.Ok)
        return QStringLiteral("%1.%2").arg(APath, QString(result.Error).remove(offset));
    if (result.Warnings.IsEmpty())
        return {};
    // The reader skips such a value; a form is refused instead, so only what was wrong is told.
    const TKyrVexLoadWarning& first = result.Warnings.Items().front();
    return QStringLiteral("%1.%2: %3").arg(APath, first.Place, first.Message.section(u';', 0, 0));
}

} // namespace

void TKyrVexChartOptionChanges::WriteTo(QJsonObject& section) const
{
    for (const TOptionObject& object : OptionObjects) {
        if (!(this->*object.Changes).isEmpty())
            section.insert(QLatin1StringView(object.Name), this->*object.Changes);
    }
}

bool TKyrVexChartOptionChanges::ReadFrom(const QJsonObject& section, const QString& sectionName,
                                         TKyrVexChartOptionChanges& changes, QString& error)
{
    TKyrVexChartOptionChanges read;
    TFreshOptions fresh;
    TFreshOptions declared;
    const std::array<void*, 4> instances = InstancesOf(fresh);
    const std::array<void*, 4> defaults = InstancesOf(declared);
    for (std::size_t i = 0; i < OptionObjects.size(); ++i) {
        const TOptionObject& object = OptionObjects[i];
        const QString path = sectionName + u'.' + QLatin1StringView(object.Name);
        const QJsonValue given = section.value(QLatin1StringView(object.Name));
        if (given.isUndefined())
            continue;
        if (!given.isObject()) {
            error = QStringLiteral("%1 is not an object").arg(path);
            return false;
        }
        if (const QString fault = StructureFault(object.Class(), given.toObject(), path); !fault.isEmpty()) {
            error = fault;
            return false;
        }
        const QJsonObject typed = Typed(object.Class(), given.toObject());
        if (const QString complaint = Apply(object, instances[i], typed, path); !complaint.isEmpty()) {
            error = complaint;
            return false;
        }
        read.*object.Changes = Differences(Saved(object, instances[i]), Saved(object, defaults[i]));
    }
    changes = read;
    return true;
}

void TKyrVexChartOptionChanges::ApplyTo(TKyrVexGanttChart& chart) const
{
    const std::array<void*, 4> instances = InstancesOf(chart);
    for (std::size_t i = 0; i < OptionObjects.size(); ++i) {
        // Checked when the form was read; a complaint here is a fault of the program.
        const QString complaint = Apply(OptionObjects[i], instances[i], this->*OptionObjects[i].Changes,
                                        QStringLiteral("Chart.") + QLatin1StringView(OptionObjects[i].Name));
        if (!complaint.isEmpty())
            qWarning("The form's chart options were not all applied: %s", qPrintable(complaint));
    }
}
