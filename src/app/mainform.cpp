/*
 * Turns the main window's form into JSON and back, and applies it to the chart and the database
 * adapter. VisitMembers walks every stored member once with its section and key, and ToJson,
 * FromJson and the comparison with defaults all use that one walk, so a member added there is read
 * and written alike. Enumerations are stored as their names, looked up by ordinal in the name
 * tables. The chart options are written and read by TKyrVexChartOptionChanges inside the same
 * Chart section as the visited Chart members.
 */
#include "app/mainform.h"

#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "chart/ganttchart.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

#include <array>
#include <span>
#include <type_traits>
#include <vector>

namespace {

// Indexed by the enumerators' ordinals, so each table's order must follow its enumeration's
// declaration.
constexpr std::array<const char*, 6> AlignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
constexpr std::array<const char*, 2> EndTypeNames{"aetPlannedEnd", "aetDuration"};

// The names of an enumeration's values, in ordinal order.
std::span<const char* const> NamesOf(TKyrVexAlign) { return AlignNames; }
std::span<const char* const> NamesOf(TKyrVexGanttChartDatabaseAdapterEndType) { return EndTypeNames; }

QJsonValue ToJsonValue(const QString& value) { return value; }
QJsonValue ToJsonValue(int value) { return value; }
QJsonValue ToJsonValue(bool value) { return value; }
template <class E>
    requires std::is_enum_v<E>
QJsonValue ToJsonValue(E value)
{
    // The value's ordinal picks its name, so the value must be one the table covers.
    return QString::fromLatin1(NamesOf(value)[std::size_t(value)]);
}

bool FromJsonValue(const QJsonValue& json, QString& value)
{
    if (!json.isString())
        return false;
    value = json.toString();
    return true;
}
bool FromJsonValue(const QJsonValue& json, int& value)
{
    // A number with a fraction such as 3.5 differs from its int truncation and is refused, while
    // 42.0 reads as 42. A value that is not a number fails isDouble.
    const double number = json.toDouble(0.5);
    if (!json.isDouble() || number != double(int(number)))
        return false;
    value = int(number);
    return true;
}
bool FromJsonValue(const QJsonValue& json, bool& value)
{
    if (!json.isBool())
        return false;
    value = json.toBool();
    return true;
}
template <class E>
    requires std::is_enum_v<E>
bool FromJsonValue(const QJsonValue& json, E& value)
{
    const std::span<const char* const> names = NamesOf(value);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // toString of a value that is not a string gives an empty string, which matches no name,
        // so a wrong type ends in false; the match is exact and case-sensitive.
        if (json.toString() == QLatin1StringView(names[i])) {
            // The position in the table is the ordinal, which inverts ToJsonValue.
            value = E(i);
            return true;
        }
    }
    return false;
}

// Every stored member once, in written order: visitor(section, name, member).
template <class Form, class Visitor>
void VisitMembers(Form& form, Visitor&& visit)
{
    // ToJson pairs the members of two forms by their position in this walk, so the order must not
    // depend on the form.
    visit("Window", "Caption", form.Window.Caption);
    visit("Window", "Left", form.Window.Left);
    visit("Window", "Top", form.Window.Top);
    visit("Window", "ClientWidth", form.Window.ClientWidth);
    visit("Window", "ClientHeight", form.Window.ClientHeight);
    visit("Chart", "Left", form.Chart.Left);
    visit("Chart", "Top", form.Chart.Top);
    visit("Chart", "Width", form.Chart.Width);
    visit("Chart", "Height", form.Chart.Height);
    visit("Chart", "Align", form.Chart.Align);
    visit("Adapter", "Active", form.Adapter.Active);
    visit("Adapter", "DBKey", form.Adapter.DBKey);
    visit("Adapter", "WBS", form.Adapter.WBS);
    visit("Adapter", "TaskName", form.Adapter.TaskName);
    visit("Adapter", "PlannedStart", form.Adapter.PlannedStart);
    visit("Adapter", "PlannedEnd", form.Adapter.PlannedEnd);
    visit("Adapter", "Duration", form.Adapter.Duration);
    visit("Adapter", "Dependencies", form.Adapter.Dependencies);
    visit("Adapter", "Progress", form.Adapter.Progress);
    visit("Adapter", "StateName", form.Adapter.StateName);
    visit("Adapter", "Description", form.Adapter.Description);
    visit("Adapter", "AutoIncrementDBKey", form.Adapter.AutoIncrementDBKey);
    visit("Adapter", "EndTimeType", form.Adapter.EndTimeType);
    visit("Adapter", "ManualSaveToDataBase", form.Adapter.ManualSaveToDataBase);
    visit("Connection", "Database", form.Connection.Database);
    visit("Connection", "TableName", form.Connection.TableName);
    visit("Connection", "IndexFieldName", form.Connection.IndexFieldName);
}

} // namespace

// qFatal ends the program, so a caller never receives a form that did not read.
TKyrVexMainForm TKyrVexMainForm::BuiltIn()
{
    TKyrVexMainForm form;
    QString error;
    // Part of the program itself: a form that does not read is a broken build.
    if (!LoadFromFile(QStringLiteral(":/kyrvex/mainform.json"), form, error))
        qFatal("The built-in form does not read: %s", qPrintable(error));
    return form;
}

QJsonObject TKyrVexMainForm::ToJson() const
{
    // The defaults come from a default-constructed form walked in the same order as this one, so
    // defaults[index] holds the same member's default.
    std::vector<QJsonValue> defaults;
    const TKyrVexMainForm declared;
    VisitMembers(declared, [&](const char*, const char*, const auto& value) {
        defaults.push_back(ToJsonValue(value));
    });
    QJsonObject sections;
    std::size_t index = 0;
    VisitMembers(*this, [&](const char* section, const char* name, const auto& value) {
        const QJsonValue json = ToJsonValue(value);
        // A member equal to its default is left out, and a section whose members are all defaults
        // never appears.
        if (json == defaults[index++])
            return;
        // The section is read out as a copy, extended, and inserted back.
        QJsonObject members = sections.value(QLatin1StringView(section)).toObject();
        members.insert(QLatin1StringView(name), json);
        sections.insert(QLatin1StringView(section), members);
    });
    QJsonObject chart = sections.value(QLatin1StringView("Chart")).toObject();
    // The options are added to the same Chart object as the visited members, and the section is
    // written only if something ends up in it.
    Chart.Options.WriteTo(chart);
    if (!chart.isEmpty())
        sections.insert(QLatin1StringView("Chart"), chart);
    return sections;
}

bool TKyrVexMainForm::FromJson(const QJsonObject& object, TKyrVexMainForm& form, QString& error)
{
    // Reading goes into a fresh form, so absent members take declared defaults rather than the
    // caller's values, and the caller's form changes only on success.
    TKyrVexMainForm read;
    error.clear();
    VisitMembers(read, [&](const char* section, const char* name, auto& value) {
        const QJsonValue members = object.value(QLatin1StringView(section));
        // After the first error the remaining members are skipped, so the message names the first
        // wrong member in walk order. An absent section is not an error.
        if (!error.isEmpty() || members.isUndefined())
            return;
        const QJsonValue json = members.toObject().value(QLatin1StringView(name));
        // A section present but not an object is reported on its first member; a member absent
        // from its section keeps its default.
        if (!members.isObject() || (!json.isUndefined() && !FromJsonValue(json, value)))
            error = QStringLiteral("%1.%2 has a value of the wrong type").arg(QLatin1StringView(section),
                                                                               QLatin1StringView(name));
    });
    if (!error.isEmpty())
        return false;
    // Runs only after every visited member has read, so an error already found is never
    // overwritten.
    if (!TKyrVexChartOptionChanges::ReadFrom(object.value(QLatin1StringView("Chart")).toObject(), QStringLiteral("Chart"),
                                             read.Chart.Options, error))
        return false;
    form = read;
    return true;
}

bool TKyrVexMainForm::SaveToFile(const QString& fileName, QString& error) const
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(ToJson()).toJson()) < 0 || !file.commit()) {
        error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool TKyrVexMainForm::LoadFromFile(const QString& fileName, TKyrVexMainForm& form, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A null document means the text did not parse, and the parser's reason is given; valid JSON
    // whose top level is not an object gets "no object".
    if (!document.isObject()) {
        error = QStringLiteral("%1: not a form file (%2)")
                    .arg(fileName, document.isNull() ? parseError.errorString() : QStringLiteral("no object"));
        return false;
    }
    if (!FromJson(document.object(), form, error)) {
        // FromJson's message gets the file name put in front of it.
        error = QStringLiteral("%1: %2").arg(fileName, error);
        return false;
    }
    return true;
}

void TKyrVexMainForm::ApplyTo(TKyrVexGanttChart& chart) const
{
    chart.setGeometry(Chart.Left, Chart.Top, Chart.Width, Chart.Height);
    chart.SetAlign(Chart.Align);
    Chart.Options.ApplyTo(chart);
}

void TKyrVexMainForm::ApplyTo(TKyrVexGanttChartDatabaseAdapter& adapter) const
{
    // The adapter must already have an item source, since Item() is dereferenced without a check.
    TKyrVexGanttChartDatabaseAdapterItemSource& item = *adapter.Item();
    item.DBKey = Adapter.DBKey;
    item.WBS = Adapter.WBS;
    item.TaskName = Adapter.TaskName;
    item.PlannedStart = Adapter.PlannedStart;
    item.PlannedEnd = Adapter.PlannedEnd;
    item.Duration = Adapter.Duration;
    item.Dependencies = Adapter.Dependencies;
    item.Progress = Adapter.Progress;
    item.StateName = Adapter.StateName;
    item.Description = Adapter.Description;
    item.AutoIncrementDBKey = Adapter.AutoIncrementDBKey;
    adapter.SetEndTimeType(Adapter.EndTimeType);
    adapter.SetManualSaveToDataBase(Adapter.ManualSaveToDataBase);
}
