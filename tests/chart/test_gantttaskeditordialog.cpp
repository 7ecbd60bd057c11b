// The task editor: live edits through the change rules, OK, Cancel, Save, the lock and
// sub-task rules, the dependency list and the duplicate-name warning.
#include "chart/editorerror.h"
#include "chart/editortheme.h"
#include "chart/ganttdependencyitemdelegate.h"
#include "chart/gantteditorhost.h"
#include "chart/gantttaskeditor.h"
#include "chart/gantttaskeditordialog.h"
#include "editortesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

namespace {

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

// Counts UpdateGanttChart calls so that tests can check that an edit redrew the chart.
class CountingHost : public TKyrVexGanttEditorHost
{
public:
    void UpdateGanttChart() override { ++Updates; }
    int Updates = 0;
};

// Replaces the modal dependency editor by a scripted edit.
class ScriptedEditorDialog : public TKyrVexGanttTaskEditorDialog
{
public:
    using TKyrVexGanttTaskEditorDialog::TKyrVexGanttTaskEditorDialog;
    // Must be set before any dependency is opened; calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(TKyrVexGanttTaskDependency&)> Edit;

protected:
    // Returns mrCancel after the scripted edit. The test at 626 shows that the list is refreshed
    // from the dependency anyway, so the refresh does not depend on the modal result.
    TModalResult ExecuteDependencyEditor(TKyrVexGanttTaskDependency& dependency) override
    {
        Edit(dependency);
        return mrCancel;
    }
};

class TaskEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The theme is reset as well as the locale, because the screenshot tests switch it to Dark.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::Light);
    }

    // Looks a child up by objectName. A missing control is recorded as a non-fatal failure that
    // names it, and nullptr is still returned.
    template <class T>
    static T* Find(const QDialog& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Duration text is read on commit, which is when Return is pressed, not on each keystroke;
    // this helper sets the text and then commits it the same way a user would.
    static void Commit(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Joins the date edit and the time edit into one string, so that a whole start or end can be
    // compared with a single literal.
    static QString Shown(const QDialog& dialog, const char* date, const char* time)
    {
        return QDateTime(Find<QDateEdit>(dialog, date)->date(), Find<QTimeEdit>(dialog, time)->time())
            .toString("yyyy-MM-dd HH:mm:ss");
    }

    static QStringList Items(const QDialog& dialog)
    {
        QStringList texts;
        const auto* list = Find<QListWidget>(dialog, "DependencyList");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    TEditorProject P;
    CountingHost Host;
    // Passing Host routes chart redraws to the counter.
    TKyrVexGanttTaskEditorDialog::TOptions Options{true, &Host, {}};
};

} // namespace

TEST_F(TaskEditorTest, OpensWithTheTaskInItsControls)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Build, Options);
    EXPECT_EQ(dialog.windowTitle(), "Gantt Task Editor: 1.2 Build");
    EXPECT_EQ(Find<QLineEdit>(dialog, "NameEdit")->text(), "Build");
    EXPECT_EQ(Shown(dialog, "StartDateEdit", "StartTimeEdit"), "2024-03-20 08:00:00"); // after Spec's 2 days
    // Three working days of 08:00 to 17:00, starting 20 March, end on 22 March at 17:00.
    EXPECT_EQ(Shown(dialog, "EndDateEdit", "EndTimeEdit"), "2024-03-22 17:00:00");
    EXPECT_EQ(Find<QLineEdit>(dialog, "DurationValEdit")->text(), "3");
    EXPECT_EQ(Find<QComboBox>(dialog, "DurationTypeCombo")->currentText(), "Days");
    EXPECT_FALSE(Find<QCheckBox>(dialog, "LockedCheckBox")->isChecked());
    // The dependency text is the target name padded to 40 characters, a tab, then the type. No
    // delay is shown because this dependency has none.
    EXPECT_EQ(Items(dialog), QStringList({QString("Spec").leftJustified(40) + "\t Finish to Start"}));
}

TEST_F(TaskEditorTest, OnCreateFormSeesTheCaptionBeforeTheControls)
{
    int raised = 0;
    // The handler runs once, during construction, after the caption is set but before NameEdit
    // exists.
    Options.OnCreateForm = [&raised](QDialog& form) {
        ++raised;
        EXPECT_EQ(form.windowTitle(), "Gantt Task Editor: 2 Test");
        EXPECT_EQ(form.findChild<QLineEdit*>("NameEdit"), nullptr);
    };
    TKyrVexGanttTaskEditorDialog dialog(*P.Test, Options);
    EXPECT_EQ(raised, 1);
}

TEST_F(TaskEditorTest, ExecuteWithoutATaskRaisesBeforeShowingAnything)
{
    TKyrVexGanttTaskEditor editor;
    try {
        // With no task assigned, Execute throws EKyrVexEditorError, and the catch below checks the
        // exact message.
        editor.Execute();
        FAIL() << "no error raised";
    } catch (const EKyrVexEditorError& error) {
        EXPECT_STREQ(error.what(), "No Gantt Task was assigned to the editor");
    }
}

TEST_F(TaskEditorTest, AStartOnANonWorkingDayShowsTheStartTheCalendarMadeOfIt)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    // The calendar moves a Saturday start to Monday 25 March at 08:00, and Spec's 2 working days
    // then end on 26 March at 17:00. At least one chart update must follow.
    Find<QDateEdit>(dialog, "StartDateEdit")->setDate(QDate(2024, 3, 23)); // a Saturday
    EXPECT_EQ(Shown(dialog, "StartDateEdit", "StartTimeEdit"), "2024-03-25 08:00:00");
    EXPECT_EQ(Shown(dialog, "EndDateEdit", "EndTimeEdit"), "2024-03-26 17:00:00");
    EXPECT_GE(Host.Updates, 1);
}

TEST_F(TaskEditorTest, AnEndRecomputesTheDurationAndAnEndBeforeTheStartIsIgnored)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    // Spec starts on 18 March at 08:00, so an end of 21 March at 17:00 covers the 18th to the
    // 21st, which is 4 working days. An end of 10 March is before the start, so it is ignored and
    // the end edit goes back to the 21st.
    Find<QDateEdit>(dialog, "EndDateEdit")->setDate(QDate(2024, 3, 21));
    EXPECT_EQ(P.Spec->PlannedDuration().Value(), 4);
    EXPECT_EQ(Find<QLineEdit>(dialog, "DurationValEdit")->text(), "4");
    Find<QDateEdit>(dialog, "EndDateEdit")->setDate(QDate(2024, 3, 10));
    EXPECT_EQ(P.Spec->PlannedDuration().Value(), 4);
    EXPECT_EQ(Shown(dialog, "EndDateEdit", "EndTimeEdit"), "2024-03-21 17:00:00");
}

TEST_F(TaskEditorTest, DurationTextsAreReadOnCommitAndBadOnesPutBack)
{
    struct Case
    {
        QString Typed;
        double Expected;
        QString Shown;
    };
    // "abc", "-2", "inf", "1,5" (US locale) and "40000" are refused and the old 2 is written back
    // into the edit. "36500" is accepted at the top of the range. The unit stays working days in
    // every case.
    const Case cases[] = {
        {"1.5", 1.5, "1.5"}, {"abc", 2, "2"},      {"-2", 2, "2"},     {"inf", 2, "2"},
        {"1,5", 2, "2"},     {"40000", 2, "2"},    {"36500", 36500, "36500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // Each case gets its own project, since an accepted value would otherwise change Spec for
        // the next case.
        TEditorProject p;
        TKyrVexGanttTaskEditorDialog dialog(*p.Spec, Options);
        Commit(Find<QLineEdit>(dialog, "DurationValEdit"), c.Typed);
        EXPECT_EQ(p.Spec->PlannedDuration().Value(), c.Expected);
        EXPECT_EQ(p.Spec->PlannedDuration().DurationType(), gdtWorkDays);
        EXPECT_EQ(Find<QLineEdit>(dialog, "DurationValEdit")->text(), c.Shown);
    }
}

TEST_F(TaskEditorTest, AUnitPickedFromTheListSetsTheDuration)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    auto* units = Find<QComboBox>(dialog, "DurationTypeCombo");
    // setCurrentIndex does not emit activated, so the signal is raised by hand to act like a
    // user's pick. The value stays 2, and 2 hours from 08:00 ends at 10:00.
    units->setCurrentIndex(int(gdtHours));
    emit units->activated(int(gdtHours));
    EXPECT_EQ(P.Spec->PlannedDuration().DurationType(), gdtHours);
    EXPECT_EQ(P.Spec->PlannedDuration().Value(), 2);
    EXPECT_EQ(Shown(dialog, "EndDateEdit", "EndTimeEdit"), "2024-03-18 10:00:00");
}

TEST_F(TaskEditorTest, OkOnAnUntouchedDialogRewritesNothing)
{
    // Parents, markers and hour-based tasks: no value may be re-derived on OK.
    for (TKyrVexGanttTask* task : {P.Design, P.Spec, P.Test, P.Release}) {
        SCOPED_TRACE(task->Name().toStdString());
        const QString before = P.Saved();
        TKyrVexGanttTaskEditorDialog dialog(*task, Options);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // An unchanged Saved() string shows that OK re-derived and rewrote none of the values.
        EXPECT_EQ(P.Saved(), before);
    }
}

TEST_F(TaskEditorTest, OkKeepsTheEditsAndTheTypedNameAndDescription)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    // The name is set without Return; OK still takes the text in the edit.
    Find<QLineEdit>(dialog, "NameEdit")->setText("Specification");
    Find<QPlainTextEdit>(dialog, "DescriptionMemo")->setPlainText("What to build");
    Commit(Find<QLineEdit>(dialog, "DurationValEdit"), "5");
    dialog.accept();
    EXPECT_EQ(P.Spec->Name(), "Specification");
    EXPECT_EQ(P.Spec->Description(), "What to build");
    EXPECT_EQ(P.Spec->PlannedDuration().Value(), 5);
}

TEST_F(TaskEditorTest, CancelAfterEditsLeavesTheProjectByteIdenticalButKeepsTheLock)
{
    // A second entry that names a task no one has: it must come back as text without a link.
    P.Test->TaskDependencies().Add()->SetDependsOnWBS("9.9");
    // The tag is set so that Cancel has to restore it together with the WBS text.
    P.Test->TaskDependencies().Items(1)->SetTag(42);
    const QString before = P.Saved();
    TKyrVexGanttTaskEditorDialog dialog(*P.Test, Options);
    Commit(Find<QLineEdit>(dialog, "NameEdit"), "Testing");
    Find<QPlainTextEdit>(dialog, "DescriptionMemo")->setPlainText("changed");
    Find<QDateEdit>(dialog, "StartDateEdit")->setDate(QDate(2024, 4, 2));
    Commit(Find<QLineEdit>(dialog, "DurationValEdit"), "7");
    auto* states = Find<QComboBox>(dialog, "StateCombo");
    // setCurrentIndex does not emit activated, so the signal is raised by hand; the ASSERT_EQs
    // below check that the state and progress edits were applied before Cancel.
    states->setCurrentIndex(2);
    emit states->activated(2);
    Find<QSpinBox>(dialog, "ProgressSpin")->setValue(55);
    ASSERT_EQ(P.Test->TaskStateName(), states->itemText(2));
    ASSERT_EQ(P.Test->Progress(), 55);
    auto* list = Find<QListWidget>(dialog, "DependencyList");
    list->setCurrentRow(0);
    Find<QAbstractButton>(dialog, "ButtonRemoveDependency")->click();
    list->setCurrentRow(0); // a refill leaves nothing selected
    Find<QAbstractButton>(dialog, "ButtonRemoveDependency")->click();
    // Two entries removed and three added leave 3 dependencies, which the assertion at 453 checks
    // before Cancel.
    Find<QAbstractButton>(dialog, "ButtonAddDependency")->click();
    Find<QAbstractButton>(dialog, "ButtonAddDependency")->click();
    Find<QAbstractButton>(dialog, "ButtonAddDependency")->click();
    ASSERT_EQ(P.Test->Name(), "Testing");
    ASSERT_EQ(P.Test->TaskDependencies().Count(), 3);
    // After Cancel there are two entries again: the first is linked to Build, the second is text
    // only, and the tag is back. Build must also have exactly one successor, so restoring the
    // first entry does not register the link twice.
    dialog.reject();
    EXPECT_EQ(P.Saved(), before);
    ASSERT_EQ(P.Test->TaskDependencies().Count(), 2);
    EXPECT_EQ(P.Test->TaskDependencies().Items(0)->DependsOnTask(), P.Build);
    EXPECT_EQ(P.Test->TaskDependencies().Items(1)->DependsOnTask(), nullptr);
    EXPECT_EQ(P.Test->TaskDependencies().Items(1)->DependsOnWBS(), "9.9");
    EXPECT_EQ(P.Test->TaskDependencies().Items(1)->Tag(), 42);
    EXPECT_EQ(P.Build->Successors().size(), 1u);

    // The lock is applied as soon as the box is clicked, and Cancel does not undo it.
    TKyrVexGanttTaskEditorDialog locking(*P.Test, Options);
    Find<QCheckBox>(locking, "LockedCheckBox")->click();
    locking.reject();
    EXPECT_TRUE(P.Test->Locked());
}

TEST_F(TaskEditorTest, CancelOnAParentLeavesItsSubTasksAndTheirLinksAlone)
{
    // The sub-tasks are given a DB key, a task id and a lock, so that Cancel on their parent can
    // be shown to keep the same objects with these fields.
    P.Spec->SetDBKey("17");
    P.Spec->SetTaskId("spec-id");
    P.Build->SetLocked(true);
    const QString before = P.Saved();
    TKyrVexGanttTaskEditorDialog dialog(*P.Design, Options);
    Commit(Find<QLineEdit>(dialog, "NameEdit"), "Renamed");
    dialog.reject();
    EXPECT_EQ(P.Design->SubTasks().Items(0), P.Spec) << "the same task objects, not copies";
    EXPECT_EQ(P.Design->SubTasks().Items(1), P.Build);
    EXPECT_EQ(P.Spec->DBKey(), "17");
    EXPECT_EQ(P.Spec->TaskId(), "spec-id");
    EXPECT_TRUE(P.Build->Locked());
    EXPECT_EQ(P.Test->TaskDependencies().Items(0)->DependsOnTask(), P.Build);
    EXPECT_EQ(P.Saved(), before);
}

TEST_F(TaskEditorTest, CancelAfterSaveReturnsToTheSavedState)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    Commit(Find<QLineEdit>(dialog, "NameEdit"), "Saved name");
    Find<QPlainTextEdit>(dialog, "DescriptionMemo")->setPlainText("saved text");
    // Save makes the current edits the new baseline without closing, so a later Cancel returns to
    // this state and not to the state at opening.
    Find<QAbstractButton>(dialog, "ButtonSave")->click();
    const QString saved = P.Saved();
    // After Save, the dialog has not closed with Accepted: it is either hidden or still has result
    // 0.
    EXPECT_TRUE(dialog.isHidden() || dialog.result() == 0) << "Save does not close";
    Commit(Find<QLineEdit>(dialog, "NameEdit"), "Later name");
    Commit(Find<QLineEdit>(dialog, "DurationValEdit"), "9");
    dialog.reject();
    EXPECT_EQ(P.Spec->Name(), "Saved name");
    EXPECT_EQ(P.Spec->Description(), "saved text");
    EXPECT_EQ(P.Saved(), saved);
}

TEST_F(TaskEditorTest, LockingReportsTheTaskAndDisablesTheScheduleControls)
{
    std::vector<TKyrVexGanttTask*> reported;
    P.Project.OnTaskChanged = [&reported](TKyrVexGanttProject*, TKyrVexGanttTask* task) { reported.push_back(task); };
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    Find<QCheckBox>(dialog, "LockedCheckBox")->click();
    EXPECT_TRUE(P.Spec->Locked());
    EXPECT_NE(std::find(reported.begin(), reported.end(), P.Spec), reported.end());
    // While the task is locked, the schedule and dependency controls are disabled and the add and
    // remove buttons are hidden; unlocking brings them back.
    for (const char* name : {"StartDateEdit", "StartTimeEdit", "EndDateEdit", "EndTimeEdit", "DurationValEdit",
                             "DurationTypeCombo", "DependencyList"})
        EXPECT_FALSE(Find<QWidget>(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QWidget>(dialog, "ButtonAddDependency")->isHidden());
    EXPECT_TRUE(Find<QWidget>(dialog, "ButtonRemoveDependency")->isHidden());
    Find<QCheckBox>(dialog, "LockedCheckBox")->click();
    EXPECT_TRUE(Find<QWidget>(dialog, "DurationValEdit")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(dialog, "ButtonAddDependency")->isHidden());
}

TEST_F(TaskEditorTest, StateAndProgressReportTheTask)
{
    std::vector<TKyrVexGanttTask*> reported;
    P.Project.OnTaskChanged = [&reported](TKyrVexGanttProject*, TKyrVexGanttTask* task) { reported.push_back(task); };
    // Setting both the state and its name to "Review" makes the combo open on that entry.
    P.Spec->SetTaskStateByName("Review");
    P.Spec->SetTaskStateName("Review");
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    auto* states = Find<QComboBox>(dialog, "StateCombo");
    EXPECT_EQ(states->currentText(), "Review");
    const int completed = states->findText("Completed");
    states->setCurrentIndex(completed);
    emit states->activated(completed);
    EXPECT_EQ(P.Spec->TaskStateName(), "Completed");
    EXPECT_EQ(P.Spec->TaskState()->Name(), "Completed");
    // The state change is reported exactly once, for Spec; the progress change at 536 adds a
    // second report.
    EXPECT_EQ(reported, std::vector<TKyrVexGanttTask*>({P.Spec}));
    Find<QSpinBox>(dialog, "ProgressSpin")->setValue(80);
    EXPECT_EQ(P.Spec->Progress(), 80);
    EXPECT_EQ(reported.size(), 2u);
    dialog.accept();
    EXPECT_EQ(P.Spec->TaskStateName(), "Completed");
}

TEST_F(TaskEditorTest, ParentsAndMarkersHideWhatTheyDoNotHave)
{
    TKyrVexGanttTaskEditorDialog parent(*P.Design, Options);
    // Three clicks toggle the lock on, off and on. A parent keeps its duration controls hidden and
    // its dates disabled in every lock state.
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE(click);
        for (const char* name : {"DurationLabel", "DurationValEdit", "DurationTypeCombo"})
            EXPECT_TRUE(Find<QWidget>(parent, name)->isHidden()) << name;
        for (const char* name : {"StartDateEdit", "StartTimeEdit", "EndDateEdit", "EndTimeEdit"})
            EXPECT_FALSE(Find<QWidget>(parent, name)->isEnabled()) << name;
        Find<QCheckBox>(parent, "LockedCheckBox")->click();
    }

    TKyrVexGanttTaskEditorDialog marker(*P.Release, Options);
    // A marker has no end or duration controls, but its EndLabel stays visible and its start can
    // still be edited.
    for (const char* name : {"EndDateEdit", "EndTimeEdit", "DurationLabel", "DurationValEdit", "DurationTypeCombo"})
        EXPECT_TRUE(Find<QWidget>(marker, name)->isHidden()) << name;
    EXPECT_FALSE(Find<QWidget>(marker, "EndLabel")->isHidden());
    EXPECT_TRUE(Find<QWidget>(marker, "StartDateEdit")->isEnabled());
}

TEST_F(TaskEditorTest, DuplicateNameWarningIgnoresTheEditedTasksOwnName)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    auto* name = Find<QLineEdit>(dialog, "NameEdit");
    auto* warning = Find<QLabel>(dialog, "DuplicateNameWarningLabel");
    struct Case
    {
        QString Typed;
        bool Warned;
    };
    // The cases show that the warning is case-sensitive ("build" is not warned) and ignores Spec's
    // own name. keyClicks types key by key, as a user would.
    for (const Case& c : {Case{"Build", true}, Case{"Spec", false}, Case{"build", false}, Case{"Release", true}}) {
        name->clear();
        QTest::keyClicks(name, c.Typed);
        EXPECT_EQ(!warning->isHidden(), c.Warned) << c.Typed.toStdString();
    }
    EXPECT_EQ(warning->text(), "duplicate name");
    EXPECT_EQ(warning->width(), 100);
}

TEST_F(TaskEditorTest, DependencyItemTexts)
{
    TKyrVexGanttTaskDependencies list;
    struct Case
    {
        QString Name;
        TKyrVexGanttTaskDependencyType Type;
        double Delay;
        TKyrVexGanttDurationType Unit;
        QString Expected;
    };
    // Names are padded to 40 characters: "Build" is 5 characters plus 35 spaces. A name of exactly
    // 40 is kept as it is, while 41 characters are cut to 37 plus "...". The delay appears in
    // parentheses only when it is not 0. An entry with no task shows "(Not Assigned)", which is 14
    // characters plus 26 spaces.
    const QString forty(40, 'x');
    const Case cases[] = {
        {"Build", gtdFinishToStart, 2, gdtWorkDays, "Build" + QString(35, ' ') + "\t Finish to Start (2 Days)"},
        {forty, gtdStartToStart, 0, gdtHours, forty + "\t Start to Start"},
        {forty + "y", gtdFinishToFinish, 0, gdtHours, QString(37, 'x') + "...\t Finish to Finish"},
        {"B", gtdStartToFinish, 1.5, gdtHours, "B" + QString(39, ' ') + "\t Start to Finish (1.5 Hours)"},
        {"", gtdFinishToStart, 0, gdtSeconds, "(Not Assigned)" + QString(26, ' ') + "\t Finish to Start"},
    };
    for (const Case& c : cases) {
        // Each case adds a new entry to Release and reuses Spec as the target, renamed to the
        // case's name.
        TKyrVexGanttTaskDependency* dependency = P.Release->TaskDependencies().Add();
        if (!c.Name.isEmpty()) {
            P.Spec->SetName(c.Name);
            dependency->SetDependsOnTask(P.Spec);
        }
        dependency->SetDependencyType(c.Type);
        dependency->Delay().SetDuration(c.Unit, c.Delay);
        EXPECT_EQ(TKyrVexGanttDependencyItemDelegate::ItemText(*dependency), c.Expected);
    }
    // Under the German locale the delay of Test's first dependency (1.5 hours) is written with a
    // comma, while the unit word stays English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(TKyrVexGanttDependencyItemDelegate::ItemText(*P.Test->TaskDependencies().Items(0))
                    .endsWith("(1,5 Hours)"));
}

TEST_F(TaskEditorTest, AddRemoveAndEditRefillTheListAndRedrawTheChart)
{
    ScriptedEditorDialog dialog(*P.Test, Options);
    dialog.Edit = [](TKyrVexGanttTaskDependency& dependency) { dependency.SetDependencyType(gtdStartToStart); };
    auto* list = Find<QListWidget>(dialog, "DependencyList");

    // Add appends an entry with no task, shown as "(Not Assigned)".
    Find<QAbstractButton>(dialog, "ButtonAddDependency")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(1)->text().startsWith("(Not Assigned)"));

    const int updates = Host.Updates;
    // A double-click opens the scripted edit, which turns the entry into start to start; the list
    // text is refreshed and the chart is redrawn.
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_TRUE(list->item(0)->text().contains("Start to Start"));
    EXPECT_GT(Host.Updates, updates);

    // With no current row, Remove does nothing.
    list->clearSelection();
    list->setCurrentRow(-1);
    Find<QAbstractButton>(dialog, "ButtonRemoveDependency")->click();
    EXPECT_EQ(list->count(), 2) << "no selection: nothing removed";
    list->setCurrentRow(1);
    Find<QAbstractButton>(dialog, "ButtonRemoveDependency")->click();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(P.Test->TaskDependencies().Count(), 1);
}

TEST_F(TaskEditorTest, EnterInTheNameMovesOnToTheDescriptionInsteadOfClosing)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Spec, Options);
    // The window has to be shown and active so that the key events reach a widget that really has
    // focus.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = Find<QLineEdit>(dialog, "NameEdit");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "X");
    // Return in the name commits "SpecX" and moves the focus to the description, rather than
    // closing the dialog through a default button.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(dialog, "DescriptionMemo"));
    EXPECT_EQ(P.Spec->Name(), "SpecX");
    dialog.reject();
}

TEST_F(TaskEditorTest, LayoutFollowsTheRulesAndTheListGrowsWithTheWindow)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Test, Options);
    dialog.show();
    const auto* list = Find<QWidget>(dialog, "DependencyList");
    const auto* label = Find<QWidget>(dialog, "DependenciesLabel");
    const auto* add = Find<QWidget>(dialog, "ButtonAddDependency");
    const auto* remove = Find<QWidget>(dialog, "ButtonRemoveDependency");
    // The layout rules checked here: the list sits 10 px below the bottom of its label, Add sits
    // 32 px above the top of the list, and Remove's right edge lines up with the list's.
    EXPECT_EQ(list->y(), label->y() + label->height() + 10);
    EXPECT_EQ(add->y(), list->y() - 32);
    EXPECT_EQ(remove->geometry().right() + 1, list->geometry().right() + 1) << "remove ends with the list";
    const int height = list->height();
    dialog.resize(700, 800);
    // Processing events lets the layout act on the resize before the list height is measured.
    QApplication::processEvents();
    EXPECT_GT(list->height(), height);
    EXPECT_EQ(remove->geometry().right(), list->geometry().right());
    dialog.hide();
}

TEST_F(TaskEditorTest, TabOrderFollowsTheLayout)
{
    TKyrVexGanttTaskEditorDialog dialog(*P.Test, Options);
    QList<QWidget*> expected;
    for (const char* name : {"NameEdit", "DescriptionMemo", "StartDateEdit", "StartTimeEdit", "EndDateEdit",
                             "EndTimeEdit", "DurationValEdit", "DurationTypeCombo", "StateCombo", "ProgressSpin",
                             "LockedCheckBox",
                             "DependencyList", "ButtonAddDependency", "ButtonRemoveDependency", "ButtonCancel",
                             "ButtonOk", "ButtonSave"})
        expected << Find<QWidget>(dialog, name);
    // The chain starts with NameEdit and then adds the first occurrence of each expected widget
    // along the focus chain, so the order checked is the order in which focus visits them.
    QList<QWidget*> chain{expected.first()};
    for (QWidget* w = expected.first()->nextInFocusChain(); w != expected.first(); w = w->nextInFocusChain())
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
    EXPECT_EQ(chain, expected);
}

TEST_F(TaskEditorTest, Screenshots)
{
    P.Test->SetDescription("Runs the test plan against the build.");
    P.Test->SetTaskStateName("In Progress");
    // A second dependency, on Spec, fills the list; naming Test "Spec" then brings up the
    // duplicate warning.
    P.Test->TaskDependencies().AddDependency(P.Spec, gtdStartToStart, 0, gdtHours);
    TKyrVexGanttTaskEditorDialog light(*P.Test, Options);
    Find<QListWidget>(light, "DependencyList")->setCurrentRow(0);
    Find<QLineEdit>(light, "NameEdit")->setText("Spec"); // shows the duplicate warning
    KeepScreenshot(light, QStringLiteral("task_editor_light.png"));

    // The dark screenshot is of a parent task; TearDown puts the theme back to Light.
    TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::Dark);
    TKyrVexGanttTaskEditorDialog dark(*P.Design, Options);
    KeepScreenshot(dark, QStringLiteral("task_editor_dark_parent.png"));
}
