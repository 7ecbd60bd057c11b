// The dependency editor: what it offers, what OK writes, what it refuses and why.
#include "chart/editortheme.h"
#include "chart/ganttdependencycandidates.h"
#include "chart/gantttaskdependencyeditor.h"
#include "chart/gantttaskdependencyeditorcombobox.h"
#include "chart/gantttaskdependencyeditordialog.h"
#include "editortesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

// Gathers the names of the tasks that TKyrVexGanttDependencyCandidates yields for an owner, in the
// order Tasks() returns them, so the tests below check the order of the candidates as well as
// which ones there are.
QStringList Offered(const TKyrVexGanttTask& owner)
{
    QStringList names;
    const TKyrVexGanttDependencyCandidates candidates(owner);
    for (const TKyrVexGanttTask* task : candidates.Tasks())
        names << task->Name();
    return names;
}

// Reads every item text of a combo box in index order; an empty box gives an empty list.
QStringList Entries(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

class DependencyEditorTest : public ::testing::Test
{
protected:
    // Fixing the default locale to US English makes the delay text read and show with a dot
    // ("1.5") and keeps the combo texts stable. TearDown puts the system locale back so that later
    // tests are not affected.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Dereferences Items(0) without a check, so Test must have at least one dependency. The test
    // at 62 shows that this one points at Build, finish to start, with a delay of 1.5 hours.
    TKyrVexGanttTaskDependency& TestOnBuild() { return *P.Test->TaskDependencies().Items(0); }

    TEditorProject P;
};

} // namespace

TEST_F(DependencyEditorTest, OffersOnlyTasksWhoseDatesDoNotDependOnTheOwner)
{
    // Build depends on Spec and Test on Build; Design is the parent of both.
    EXPECT_EQ(Offered(*P.Build), QStringList({"Spec", "Release"}));
    // Spec is offered nothing but Release: Build depends on Spec, and Test depends on Build.
    EXPECT_EQ(Offered(*P.Spec), QStringList({"Release"}));
    // Design's sub-tasks and Test, which depends on Build, all tie their dates to Design, so only
    // Release is left.
    EXPECT_EQ(Offered(*P.Design), QStringList({"Release"}));
    // No task depends on Release, so all four other tasks are offered.
    EXPECT_EQ(Offered(*P.Release), QStringList({"Design", "Spec", "Build", "Test"}));

    // The task combo shows each candidate as "name (WBS)", for example Spec at 1.1 and Release at
    // 3.
    TKyrVexGanttTaskDependencyEditorDialog dialog(*P.Build->TaskDependencies().Items(0));
    EXPECT_EQ(Entries(*dialog.TaskCombo()), QStringList({"Spec (1.1)", "Release (3)"}));
}

TEST_F(DependencyEditorTest, LoadsTheDependencyIntoTheControls)
{
    TKyrVexGanttTaskDependencyEditorDialog dialog(TestOnBuild());
    EXPECT_EQ(dialog.windowTitle(), "Task Dependency Editor");
    EXPECT_EQ(dialog.TaskCombo()->currentText(), "Build (1.2)");
    EXPECT_EQ(dialog.TypeCombo()->currentText(), "Finish to Start");
    EXPECT_EQ(dialog.DelayValEdit()->text(), "1.5");
    EXPECT_EQ(dialog.DelayTypeCombo()->currentText(), "Hours");
    // These entries are in the order of the enum: the tests below pass int(gtdStartToStart) and
    // int(gdtWorkDays) as combo indexes and get the same enum values back.
    EXPECT_EQ(Entries(*dialog.TypeCombo()),
              QStringList({"Finish to Start", "Finish to Finish", "Start to Finish", "Start to Start"}));
    EXPECT_EQ(Entries(*dialog.DelayTypeCombo()), QStringList({"Seconds", "Minutes", "Hours", "Days"}));
}

TEST_F(DependencyEditorTest, OkWithoutTouchingAnythingLeavesTheProjectAsItWas)
{
    // An entry whose text names no task: the box is empty, and OK must not clear the text.
    TKyrVexGanttTaskDependency* unresolved = P.Test->TaskDependencies().Add();
    // "9.9" is the WBS of no task in the project, so the entry has text but no linked task.
    unresolved->SetDependsOnWBS(QStringLiteral("9.9"));
    // Each pass takes its own Saved() baseline, because the first pass must not change the project
    // that the second pass compares against.
    for (TKyrVexGanttTaskDependency* dependency : {&TestOnBuild(), unresolved}) {
        const QString before = P.Saved();
        TKyrVexGanttTaskDependencyEditorDialog dialog(*dependency);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(P.Saved(), before);
    }
    // OK with an empty box keeps the text; compare the explicit clear at 128, which removes it.
    EXPECT_EQ(unresolved->DependsOnWBS(), "9.9");
}

TEST_F(DependencyEditorTest, CancelAfterChangingEveryFieldChangesNothing)
{
    const QString before = P.Saved();
    TKyrVexGanttTaskDependencyEditorDialog dialog(TestOnBuild());
    // SelectTask picks the entry by task pointer rather than by typed text.
    dialog.TaskCombo()->SelectTask(P.Release);
    dialog.TypeCombo()->setCurrentIndex(int(gtdStartToStart));
    dialog.DelayValEdit()->setText("2");
    dialog.DelayTypeCombo()->setCurrentIndex(int(gdtWorkDays));
    // Every one of the four changes is discarded; the Saved() string has to match byte for byte.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(P.Saved(), before);
}

TEST_F(DependencyEditorTest, OkWritesEveryChangedFieldInOneProjectUpdate)
{
    int reports = 0;
    // Counting OnChanged shows that OK writes task, type and delay as one update; the check at 122
    // expects exactly 1 report.
    P.Project.OnChanged = [&reports](TKyrVexGanttProject*) { ++reports; };
    TKyrVexGanttTaskDependencyEditorDialog dialog(TestOnBuild());
    // Matching is case-sensitive, so "release (3)" is reported as a problem until the exact text
    // is typed.
    dialog.TaskCombo()->setEditText("release (3)"); // typed, in the wrong case: no entry
    EXPECT_FALSE(dialog.Problem().isEmpty());
    dialog.TaskCombo()->setEditText("Release (3)");
    dialog.TypeCombo()->setCurrentIndex(int(gtdStartToStart));
    dialog.DelayValEdit()->setText("2");
    dialog.DelayTypeCombo()->setCurrentIndex(int(gdtWorkDays));
    dialog.accept();

    const TKyrVexGanttTaskDependency& dependency = TestOnBuild();
    EXPECT_EQ(dependency.DependsOnTask(), P.Release);
    // The WBS text is rewritten from the newly chosen task: Release gives "3".
    EXPECT_EQ(dependency.DependsOnWBS(), "3");
    EXPECT_EQ(dependency.DependencyType(), gtdStartToStart);
    EXPECT_EQ(dependency.Delay().Value(), 2);
    EXPECT_EQ(dependency.Delay().DurationType(), gdtWorkDays);
    EXPECT_EQ(reports, 1);
}

TEST_F(DependencyEditorTest, ClearingTheTaskClearsTargetAndText)
{
    TKyrVexGanttTaskDependencyEditorDialog dialog(TestOnBuild());
    // Clearing the edit text on purpose is accepted, and it empties both the task link and the WBS
    // text.
    dialog.TaskCombo()->setEditText({});
    dialog.accept();
    EXPECT_EQ(TestOnBuild().DependsOnTask(), nullptr);
    EXPECT_EQ(TestOnBuild().DependsOnWBS(), "");
}

TEST_F(DependencyEditorTest, RefusesWithAReasonAndChangesNothing)
{
    // A second entry of Test, to be pointed at what Test already depends on.
    TKyrVexGanttTaskDependency* second = P.Test->TaskDependencies().Add();
    // A fresh entry of Spec, used for the cases where the chosen task depends on Spec or contains
    // it.
    TKyrVexGanttTaskDependency* ofSpec = P.Spec->TaskDependencies().Add();
    struct Case
    {
        TKyrVexGanttTaskDependency* Dependency;
        QString Typed;
        QString Reason;
    };
    // The cases cover, in order: a target the task already has, the task itself, Test (whose dates
    // depend on Spec through Build), Design (Spec's parent) and a name that matches no task. Each
    // Reason is only checked as a prefix at 162.
    const Case cases[] = {
        {second, "Build (1.2)", "\"Test (2)\" already depends on \"Build (1.2)\""},
        {second, "Test (2)", "A task cannot depend on itself."},
        {ofSpec, "Test (2)", "\"Test (2)\" cannot be chosen: its dates already depend on \"Spec (1.1)\""},
        {ofSpec, "Design (1)", "\"Design (1)\" cannot be chosen"},
        {ofSpec, "Nothing", "No task is named \"Nothing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        const QString before = P.Saved();
        TKyrVexGanttTaskDependencyEditorDialog dialog(*c.Dependency);
        dialog.TaskCombo()->setEditText(c.Typed);
        // Setting a delay as well means that any write by a refused OK would show up in the
        // Saved() comparison.
        dialog.DelayValEdit()->setText("5");
        // -1 is neither Accepted (1) nor Rejected (0), so a result that is still -1 after accept()
        // proves that the dialog did not close.
        dialog.setResult(-1);
        dialog.accept();
        EXPECT_EQ(dialog.result(), -1) << "the dialog stays open";
        EXPECT_FALSE(dialog.ProblemLabel()->isHidden());
        EXPECT_TRUE(dialog.ProblemLabel()->text().startsWith(c.Reason)) << dialog.ProblemLabel()->text().toStdString();
        EXPECT_EQ(P.Saved(), before);
    }
}

TEST_F(DependencyEditorTest, DelayTextsThatAreNoAcceptableNumberGiveZero)
{
    struct Case
    {
        QString Text;
        TKyrVexGanttDurationType Unit;
        double Expected;
    };
    // Each refused text gives a delay of 0, not the old 1.5. Under the US locale "1,5" is refused.
    // The cases show that the bound depends on the unit: 36500 days is accepted and 36501 is not,
    // while 1e9 seconds is accepted and 1e10 is not.
    const Case cases[] = {
        {"2.5", gdtHours, 2.5},        {"-3", gdtWorkDays, -3}, {"1,5", gdtHours, 0}, // "," is no decimal point here
        {"abc", gdtHours, 0},          {"inf", gdtHours, 0},    {"nan", gdtHours, 0},
        {"36500", gdtWorkDays, 36500}, {"36501", gdtWorkDays, 0}, {"1e10", gdtSeconds, 0}, {"1e9", gdtSeconds, 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TKyrVexGanttTaskDependencyEditorDialog dialog(TestOnBuild());
        dialog.DelayValEdit()->setText(c.Text);
        dialog.DelayTypeCombo()->setCurrentIndex(int(c.Unit));
        dialog.accept();
        // An exact comparison of doubles works here because every expected value is parsed from
        // the same short decimal text.
        EXPECT_EQ(TestOnBuild().Delay().Value(), c.Expected);
    }
}

TEST_F(DependencyEditorTest, ExecuteWithoutADependencyAbortsAtOnce)
{
    // The editor has no dependency assigned, so Execute returns mrAbort instead of opening a
    // dialog.
    TKyrVexGanttTaskDependencyEditor editor;
    EXPECT_EQ(editor.Execute(), mrAbort);
}

TEST_F(DependencyEditorTest, TabOrderAndScreenshot)
{
    TKyrVexGanttTaskDependencyEditorDialog dialog(TestOnBuild());
    const QList<QWidget*> expected = {dialog.TaskCombo(), dialog.TypeCombo(), dialog.DelayValEdit(),
                                      dialog.DelayTypeCombo(), dialog.ButtonCancel(), dialog.ButtonOk()};
    QList<QWidget*> chain;
    // Walks the focus chain from just after TaskCombo round to it again. It keeps the first time
    // each expected widget appears and skips any other widget, such as inner parts of the
    // controls, so the result is compared with the expected list without its first element.
    for (QWidget* w = dialog.TaskCombo()->nextInFocusChain(); w != dialog.TaskCombo(); w = w->nextInFocusChain())
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
    EXPECT_EQ(chain, expected.mid(1));

    // "Nothing" is refused, so the screenshot shows the problem label.
    dialog.TaskCombo()->setEditText("Nothing");
    dialog.accept();
    KeepScreenshot(dialog, QStringLiteral("dependency_editor_refused.png"));

    // The dark dialog is built while the setting is Dark, and the setting is put back to Light
    // before the screenshot. The image therefore depends on the theme being taken at construction,
    // and the reset keeps later tests on Light.
    TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::Dark);
    TKyrVexGanttTaskDependencyEditorDialog dark(TestOnBuild());
    TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::Light);
    KeepScreenshot(dark, QStringLiteral("dependency_editor_dark.png"));
}
