// The main window: one Gantt chart bound to a table of tasks. The window has no code of its
// own beyond bringing its components to life from its form, in this order: the chart with its
// default project, the database adapter, the connection (opened at once), the data source and
// the table (opened at once). Opening the table makes the adapter load its records into the
// chart's project, replacing the sample tasks, which never reach the table. A load that takes
// long (the first one, or one after changes made elsewhere) shows its progress.
#pragma once

#include "app/mainform.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class DatabaseConnection;
class DataSet;
class DataSource;
class TKyrVexGanttChart;
class TKyrVexGanttChartDatabaseAdapter;
class TKyrVexLoadProgress;

class TKyrVexMainWindow : public QWidget
{
    Q_OBJECT
public:
    // Throws DatabaseError naming the database when it cannot be opened or lacks the table.
    explicit TKyrVexMainWindow(const TKyrVexMainForm& form, QWidget* parent = nullptr);
    ~TKyrVexMainWindow() override;

    TKyrVexGanttChart& Chart() const { return *FChart; }
    TKyrVexGanttChartDatabaseAdapter& Adapter() const { return *FAdapter; }
    DataSet& Table() const { return *FTable; }
    DatabaseConnection& Connection() const { return *FConnection; }
    TKyrVexLoadProgress& LoadProgress() const { return *FLoadProgress; }
    // What came to life and started, in order, for those who check the start-up.
    const QStringList& StartupSteps() const { return FStartupSteps; }

private:
    void CreateComponents();
    void LinkComponents();
    void StartComponents();
    void OpenTable();

    TKyrVexMainForm FForm;
    QStringList FStartupSteps;
    TKyrVexGanttChart* FChart = nullptr; // child widget
    std::unique_ptr<TKyrVexLoadProgress> FLoadProgress; // outlives the adapter that reports to it
    std::unique_ptr<TKyrVexGanttChartDatabaseAdapter> FAdapter;
    std::unique_ptr<DatabaseConnection> FConnection;
    std::unique_ptr<DataSource> FDataSource;
    std::unique_ptr<DataSet> FTable;
};
