#pragma once
// The small project the editor dialog tests work on, and what they look at.

#include "chart/gantttaskcsv.h"
#include "model/ganttproject.h"

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// 1 Design (parent of 1.1 Spec and 1.2 Build, Build after Spec), 2 Test after Build,
// 3 Release (an event marker). Monday to Friday, 08:00 to 17:00.
struct TEditorProject
{
    TKyrVexGanttProject Project;
    TKyrVexGanttTask* Design = nullptr;
    TKyrVexGanttTask* Spec = nullptr;
    TKyrVexGanttTask* Build = nullptr;
    TKyrVexGanttTask* Test = nullptr;
    TKyrVexGanttTask* Release = nullptr;

    static TDateTime At(int year, int month, int day, int hour, int minute = 0)
    {
        return TKyrVexDateTime::FromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute)));
    }

    TEditorProject()
    {
        using enum TKyrVexGanttDurationType;
        Project.SetDefaultStates();
        Project.WorkTime().SetSampleData();
        const TDateTime monday = At(2024, 3, 18, 8);
        {
            TKyrVexGanttProjectUpdate update(&Project);
            Design = Project.AddTask(QStringLiteral("Design"), QStringLiteral("The design"), monday, 0, gdtWorkDays, 0,
                                     nullptr);
            Spec = Design->AddSubTask(QStringLiteral("Spec"), {}, monday, 2, gdtWorkDays, 40, nullptr);
            Build = Design->AddSubTask(QStringLiteral("Build"), {}, monday, 3, gdtWorkDays, 0, nullptr);
            Test = Project.AddTask(QStringLiteral("Test"), {}, monday, 4, gdtHours, 0, nullptr);
            Release = Project.AddTask(QStringLiteral("Release"), {}, monday, 0, gdtWorkDays, 0, nullptr);
            Release->SetIsEventMarker(true);
        }
        Build->TaskDependencies().AddDependency(Spec, TKyrVexGanttTaskDependencyType::gtdFinishToStart, 0, gdtHours);
        Test->TaskDependencies().AddDependency(Build, TKyrVexGanttTaskDependencyType::gtdFinishToStart, 1.5, gdtHours);
    }

    // Every value the editors may touch, as the task file writes it.
    QString Saved() const { return TKyrVexGanttTaskCSV::SaveCSVToText(Project, TKyrVexGanttTaskCSV::DefaultDelimiter); }
};

// Keeps a picture of the widget in the test's folder for a person to look at.
inline void KeepScreenshot(QWidget& widget, const QString& fileName)
{
    widget.show();
    QApplication::processEvents(); // the layout settles before the picture is taken
    const QImage shot = widget.grab().toImage();
    widget.hide();
    const QString path = QDir::current().absoluteFilePath(fileName);
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
}
