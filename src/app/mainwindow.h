// The main window: one Gantt chart bound to a table of tasks. The window has no code of its
// own beyond bringing its components to life from its form, in this order: the chart with its
// default project, the database adapter, the connection (opened at once), the data source and
// the table (opened at once). Opening the table makes the adapter load its records into the
// chart's project, replacing the sample tasks, which never reach the table. A load that takes
// long (the first one, or one after changes made elsewhere) shows its progress.
//
// Undo and Redo (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y) work the chart's undo history from
// anywhere in the window, and head the chart's context menu with the entry's text. Every
// edit reaches the table at once, so the history's clean state follows every step while
// the adapter writes by itself; a plan loaded from a file into the chart does not reach the
// table, and its step leaves the clean state where it was. An undo refused (a task changed
// by another client) is reported where the application reports errors; so is an undo or
// redo whose writes the table refused, which the history has taken back.
#pragma once

#include "adapters/errorreport.h"
#include "app/mainform.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class DatabaseConnection;
class DataSet;
class DataSource;
class QAction;
class QMenu;
class TKyrVexGanttChart;
class TKyrVexGanttChartTaskActions;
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
    QAction& UndoAction() const { return *FUndoAction; }
    QAction& RedoAction() const { return *FRedoAction; }
    // The chart's context menu, on its bars and off them.
    QMenu& ContextMenu() const { return *FContextMenu; }
    TKyrVexGanttChartTaskActions& TaskActions() const { return *FTaskActions; }
    // What came to life and started, in order, for those who check the start-up.
    const QStringList& StartupSteps() const { return FStartupSteps; }

private:
    void CreateComponents();
    void LinkComponents();
    void StartComponents();
    void OpenTable();
    void CreateUndoActions();
    // Insert, delete, outline and clipboard edits in the context menu and on their keys;
    // names, descriptions and progress edited in the list's cells; rows dragged to reorder.
    void CreateTaskEditing();

    TKyrVexMainForm FForm;
    QStringList FStartupSteps;
    TKyrVexGanttChart* FChart = nullptr; // child widget
    QAction* FUndoAction = nullptr;      // child
    QAction* FRedoAction = nullptr;      // child
    QMenu* FContextMenu = nullptr;       // child widget
    TKyrVexGanttChartTaskActions* FTaskActions = nullptr; // child
    std::unique_ptr<TKyrVexLoadProgress> FLoadProgress; // outlives the adapter that reports to it
    std::unique_ptr<TKyrVexGanttChartDatabaseAdapter> FAdapter;
    std::unique_ptr<DatabaseConnection> FConnection;
    std::unique_ptr<DataSource> FDataSource;
    std::unique_ptr<DataSet> FTable;
    // While an undo or redo runs: the errors reported meanwhile are the step's.
    std::optional<ErrorReport::ScopedHandler> FStepErrors;
};
