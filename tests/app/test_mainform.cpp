// The main window's form: stored as what differs from the declared defaults, read back whole,
// and reached through --form, --save-form and --database.
#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "app/mainform.h"
#include "chart/ganttchart.h"
#include "commandlinerun.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

TEST(MainForm, StoresOnlyWhatDiffersFromTheDefaultsAndReadsItBack)
{
    // A default-constructed form holds only the declared defaults, so it writes an empty object.
    EXPECT_TRUE(TKyrVexMainForm().ToJson().isEmpty());

    const TKyrVexMainForm builtIn = TKyrVexMainForm::BuiltIn();
    const QJsonObject json = builtIn.ToJson();
    const QJsonObject window = json.value("Window").toObject();
    EXPECT_EQ(window.value("Caption").toString(), "Form1");
    EXPECT_EQ(window.value("ClientWidth").toInt(), 1025);
    EXPECT_EQ(window.value("ClientHeight").toInt(), 663);
    // At (0, 0), the declared default: not stored.
    EXPECT_FALSE(window.contains("Left"));
    EXPECT_FALSE(window.contains("Top"));
    const QJsonObject chart = json.value("Chart").toObject();
    EXPECT_EQ(chart.value("Left").toInt(), 248);
    EXPECT_EQ(chart.value("Top").toInt(), 128);
    EXPECT_EQ(chart.value("Width").toInt(), 750);
    EXPECT_EQ(chart.value("Height").toInt(), 400);
    // The built-in chart keeps the default alignment, so Align is not written.
    EXPECT_FALSE(chart.contains("Align"));
    // The chart's options: only what the window changes, nested as the objects are.
    const QJsonObject appearance = chart.value("Appearance").toObject();
    const QJsonObject timeFont = appearance.value("TimeLineAppearance").toObject().value("TimeFont").toObject();
    EXPECT_EQ(timeFont.value("Name").toString(), "Segoe UI");
    EXPECT_EQ(timeFont.value("Height").toInt(), -12);
    EXPECT_FALSE(timeFont.contains("Color")) << "the chart's own colour already";
    // ItemHeight is not written because the built-in form does not change it.
    EXPECT_FALSE(appearance.contains("ItemHeight"));
    EXPECT_EQ(chart.value("TaskListOptions").toObject().value("DateFormat").toString(), "dd/mm/yyyy");
    EXPECT_FALSE(chart.contains("TimeLineOptions")) << "its formats \"d\" and \"mmm d\" are the chart's own";
    const QJsonObject adapter = json.value("Adapter").toObject();
    EXPECT_TRUE(adapter.value("Active").toBool());
    EXPECT_EQ(adapter.value("DBKey").toString(), "Id");
    // Adapter members that equal their defaults, such as PlannedEnd, are left out.
    EXPECT_FALSE(adapter.contains("PlannedEnd"));
    EXPECT_EQ(json.value("Connection").toObject().value("TableName").toString(), "tasks");
    // Connection.Database is left out because the built-in form does not set it; callers fill it
    // in.
    EXPECT_FALSE(json.value("Connection").toObject().contains("Database"));

    TKyrVexMainForm read;
    QString error;
    // Reading the written object back must give a form equal to BuiltIn, so leaving out the
    // defaults loses nothing.
    ASSERT_TRUE(TKyrVexMainForm::FromJson(json, read, error)) << error.toStdString();
    EXPECT_EQ(read, builtIn);
}

TEST(MainForm, AValueOfTheWrongTypeIsRefusedNamingItAndChangesNothing)
{
    struct Case {
        const char* Json;
        const char* Member;
    };
    // The cases cover a text or a fraction where an integer is expected, an unknown enumeration
    // name, a number where a boolean is expected, a value where an object is expected, a misspelt
    // member, and a wrong type inside a list item, whose message names the index.
    const Case cases[] = {
        {R"({"Chart": {"Left": "wide"}})", "Chart.Left"},
        {R"({"Chart": {"Left": 2.5}})", "Chart.Left"},
        {R"({"Chart": {"Align": "alMiddle"}})", "Chart.Align"},
        {R"({"Adapter": {"EndTimeType": "aetSoon"}})", "Adapter.EndTimeType"},
        {R"({"Adapter": {"Active": 1}})", "Adapter.Active"},
        {R"({"Window": 3})", "Window.Caption"},
        {R"({"Chart": {"Appearance": {"ItemHeight": "tall"}}})", "Chart.Appearance.ItemHeight"},
        {R"({"Chart": {"Appearance": {"DefaultItemAppearance": {"Roundng": 3}}}})",
         "Chart.Appearance.DefaultItemAppearance.Roundng"},
        {R"({"Chart": {"TimeLineOptions": 3}})", "Chart.TimeLineOptions"},
        {R"({"Chart": {"TaskListOptions": {"Columns": 3}}})", "Chart.TaskListOptions.Columns is not a list"},
        {R"({"Chart": {"TaskListOptions": {"Columns": [{"Width": "wide"}]}}})", "Chart.TaskListOptions.Columns[0].Width"},
    };
    for (const Case& c : cases) {
        // Each case starts from BuiltIn rather than from the defaults, so that "changes nothing"
        // is checked against values that differ from the defaults.
        TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
        QString error;
        // The error text has to name the member by its dotted path.
        EXPECT_FALSE(TKyrVexMainForm::FromJson(QJsonDocument::fromJson(c.Json).object(), form, error)) << c.Json;
        EXPECT_TRUE(error.contains(c.Member)) << error.toStdString();
        // The form is unchanged after a refusal, so a partly read file never gets half-applied.
        EXPECT_EQ(form, TKyrVexMainForm::BuiltIn()) << c.Json;
    }
}

TEST(MainForm, SaveFormWritesTheFormAndFormReadsItIntoTheWindow)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("form.json");
    // --save-form writes the built-in form, and loading that file back gives a form equal to
    // BuiltIn.
    ASSERT_EQ(RunWith({"--save-form", saved}).code, 0);
    TKyrVexMainForm read;
    QString error;
    ASSERT_TRUE(TKyrVexMainForm::LoadFromFile(saved, read, error)) << error.toStdString();
    EXPECT_EQ(read, TKyrVexMainForm::BuiltIn());

    // A person's form: the chart fills the window; --database names the table's database.
    const QString edited = dir.filePath("client.json");
    QFile file(edited);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file names only the alignment and the table, so every other member keeps its default.
    file.write(R"({"Chart": {"Align": "alClient"}, "Connection": {"TableName": "tasks"}})");
    file.close();
    std::optional<TKyrVexMainForm> opened;
    // The runner stands in for opening the window: it records the form it gets and returns 7.
    const auto runner = [&opened](const TKyrVexMainForm& form) {
        opened = form;
        return 7;
    };
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = KyrVexRunCommandLine({"kyrvex-gantt", "--form", edited, "--database", "/tmp/x.sqlite"}, outStream,
                                          errStream, runner);
    // KyrVexRunCommandLine returns whatever the runner returns.
    EXPECT_EQ(code, 7) << err.toStdString();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Chart.Align, alClient);
    EXPECT_EQ(opened->Chart.Width, 0); // a form file names what it changes from the defaults
    // --database is written into Connection.Database on top of what the form file says.
    EXPECT_EQ(opened->Connection.Database, "/tmp/x.sqlite");
}

TEST(MainForm, WindowOptionsAreCheckedAgainstTheTerminalOnes)
{
    struct Case {
        QStringList Arguments;
        int Code;
        const char* Message;
    };
    // --database and --form go with the window, not with --list or --render; an unreachable form
    // file is a file error naming the path, both to read and to save; an empty database text is a
    // usage error.
    const Case cases[] = {
        {{"--list", "--database", "x.sqlite"}, KyrVexUsageExitCode, "do not go with"},
        {{"--render", "x.png", "--form", "f.json"}, KyrVexUsageExitCode, "do not go with"},
        {{"--form", "/nonexistent-folder/form.json"}, KyrVexFileErrorExitCode, "/nonexistent-folder/form.json"},
        {{"--save-form", "/nonexistent-folder/form.json"}, KyrVexFileErrorExitCode, "/nonexistent-folder/form.json"},
        {{"--database", ""}, KyrVexUsageExitCode, "not an empty text"},
    };
    for (const Case& c : cases) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The runner returns 0, so any other code comes from the command line checks.
        const int code = KyrVexRunCommandLine(QStringList{"kyrvex-gantt"} + c.Arguments, outStream, errStream,
                                              [](const TKyrVexMainForm&) { return 0; });
        EXPECT_EQ(code, c.Code) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.Message)) << err.toStdString();
    }
}

TEST(MainForm, TheChartsOptionsAreKeptAsTheirChangesAndReachTheChart)
{
    // Rounding 6 and EnableMoveTasks true equal a fresh chart's values, so they are dropped;
    // ItemHeight, the fill colour and the time line format differ from it and are kept.
    const QJsonObject given = QJsonDocument::fromJson(R"({"Chart": {
        "Appearance": {"ItemHeight": 40, "DefaultItemAppearance": {"Rounding": 6, "Fill": {"Color": "#FF0000"}}},
        "Interaction": {"EnableMoveTasks": true},
        "TimeLineOptions": {"TimeLineFormat": "dd"}}})").object();
    TKyrVexMainForm form;
    QString error;
    ASSERT_TRUE(TKyrVexMainForm::FromJson(given, form, error)) << error.toStdString();
    // Values equal to a fresh chart's are dropped; the form written again lists the changes.
    const QJsonObject expected = QJsonDocument::fromJson(R"({"Chart": {
        "Appearance": {"ItemHeight": 40, "DefaultItemAppearance": {"Fill": {"Color": "#FF0000"}}},
        "TimeLineOptions": {"TimeLineFormat": "dd"}}})").object();
    // The form written again holds only the changes, nested as in the input.
    EXPECT_EQ(form.ToJson(), expected);

    TKyrVexGanttChart chart;
    form.ApplyTo(chart);
    EXPECT_EQ(chart.Appearance().ItemHeight(), 40);
    // The "#FF0000" text becomes TColor(0x0000FF): TColor keeps red in its lowest byte.
    EXPECT_EQ(chart.Appearance().DefaultItemAppearance().Fill().Color(), TColor(0x0000FF));
    // The fill is set without touching the stroke, so nested objects are applied member by member
    // and not replaced whole.
    EXPECT_EQ(chart.Appearance().DefaultItemAppearance().Stroke().Color(),
              TKyrVexGanttChart().Appearance().DefaultItemAppearance().Stroke().Color())
        << "members the form does not name keep the chart's values";
    EXPECT_EQ(chart.TimeLineOptions().TimeLineFormat(), "dd");

    TKyrVexGanttChart builtIn;
    // BuiltIn sets the time group font and the task list header font to Segoe UI at height -13,
    // and the date format to dd/mm/yyyy.
    TKyrVexMainForm::BuiltIn().ApplyTo(builtIn);
    EXPECT_EQ(builtIn.Appearance().TimeLineAppearance().TimeGroupFont().Name(), "Segoe UI");
    EXPECT_EQ(builtIn.Appearance().TimeLineAppearance().TimeGroupFont().Height(), -13);
    EXPECT_EQ(builtIn.Appearance().TaskListAppearance().HeaderFont().Height(), -13);
    EXPECT_EQ(builtIn.TaskListOptions().DateFormat(), "dd/mm/yyyy");
}

TEST(MainForm, TheAdaptersSettingsReachTheAdapter)
{
    // Every member given differs from its default, so ToJson has to give back exactly the input.
    const QJsonObject given = QJsonDocument::fromJson(R"({"Adapter": {"DBKey": "Key", "Dependencies": "Links",
        "EndTimeType": "aetDuration", "AutoIncrementDBKey": false, "ManualSaveToDataBase": true}})").object();
    TKyrVexMainForm form;
    QString error;
    ASSERT_TRUE(TKyrVexMainForm::FromJson(given, form, error)) << error.toStdString();
    EXPECT_EQ(form.ToJson(), given);
    TKyrVexGanttChartDatabaseAdapter adapter;
    // The key, the dependency field and the auto-increment flag are set on the adapter's Item, and
    // the end time type and the manual save on the adapter itself.
    form.ApplyTo(adapter);
    EXPECT_EQ(adapter.Item()->DBKey, "Key");
    EXPECT_EQ(adapter.Item()->Dependencies, "Links");
    EXPECT_FALSE(adapter.Item()->AutoIncrementDBKey);
    EXPECT_EQ(adapter.EndTimeType(), TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    EXPECT_TRUE(adapter.ManualSaveToDataBase());
}
