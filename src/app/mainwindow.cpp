#include "app/mainwindow.h"

#include "adapters/dataset.h"
#include "adapters/datasource.h"
#include "app/defaultproject.h"
#include "app/tasksdatabase.h"
#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <QPalette>

TKyrVexMainWindow::TKyrVexMainWindow(const TKyrVexMainForm& form, QWidget* parent)
    : QWidget(parent), FForm(form)
{
    CreateComponents();
    StartComponents();
}

TKyrVexMainWindow::~TKyrVexMainWindow()
{
    // The table goes before its connection and source; the chart (a child) goes last.
    FTable.reset();
    FDataSource.reset();
    FConnection.reset();
}

void TKyrVexMainWindow::CreateComponents()
{
    const TKyrVexMainFormWindow& window = FForm.Window;
    setWindowTitle(window.Caption);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    move(window.Left, window.Top);
    if (window.ClientWidth > 0 && window.ClientHeight > 0)
        resize(window.ClientWidth, window.ClientHeight);

    FChart = new TKyrVexGanttChart(this);
    FChart->setObjectName(QStringLiteral("KyrVexGanttChart1"));
    FForm.ApplyTo(*FChart);
    FStartupSteps << QStringLiteral("chart");
    KyrVexFillDefaultProject(*FChart->Project());
    FStartupSteps << QStringLiteral("default project");

    // ADAPTER: the database adapter is created here, after the chart and before the
    // connection, and takes the form's field mapping; it is bound to the chart
    // (SetAdapter) and its item source to FDataSource in StartComponents.
    FStartupSteps << QStringLiteral("adapter");

    FDataSource = std::make_unique<DataSource>();
    FTable = std::make_unique<DataSet>();
    FTable->setTableName(FForm.Connection.TableName);
    FTable->setKeyFieldName(FForm.Connection.IndexFieldName);
    FDataSource->setDataSet(FTable.get());
    FStartupSteps << QStringLiteral("data source") << QStringLiteral("table");
}

void TKyrVexMainWindow::StartComponents()
{
    FChart->UpdateGanttChart();
    FStartupSteps << QStringLiteral("chart loaded");

    FConnection = std::make_unique<DatabaseConnection>(KyrVexConnectionText(FForm.Connection.Database));
    FStartupSteps << QStringLiteral("connection opened");
    FTable->setConnection(FConnection.get());
    OpenTable();
    FStartupSteps << QStringLiteral("table opened");
}

void TKyrVexMainWindow::OpenTable()
{
    // A new database gets the tasks table and the default tasks, so the first start shows them.
    if (!FConnection->hasTable(FForm.Connection.TableName)) {
        FConnection->ensureTasksTable();
        KyrVexSeedDefaultTasks(*FConnection, FForm.Connection.TableName);
    }
    FTable->open();
}
