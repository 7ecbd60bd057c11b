/*
 * Builds and runs the modal dialog that edits one task dependency. The constructor lays out the
 * controls and fills the task list with candidates computed from the owner task. Load then copies
 * the dependency into the controls and remembers the loaded target. On OK, done asks Problem for a
 * reason to refuse. With none, Write sets only the values that differ, inside one project update.
 * Otherwise the reason appears in a red label and the dialog stays open.
 */
#include "chart/gantttaskdependencyeditordialog.h"

#include "chart/editoranchors.h"
#include "chart/editorbuttonbar.h"
#include "chart/editorlayout.h"
#include "chart/editorpanel.h"
#include "chart/editortheme.h"
#include "chart/ganttdependencycandidates.h"
#include "chart/gantteditornumbers.h"
#include "chart/gantttaskchoicemodel.h"
#include "chart/gantttaskdependencyeditorcombobox.h"
#include "model/ganttproject.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The page's width in design coordinates; the anchors keep the distances to it.
constexpr int DesignWidth = 340;

QString Quoted(const TKyrVexGanttTask& task)
{
    return QLatin1Char('"') + TKyrVexGanttTaskChoiceModel::EntryText(task) + QLatin1Char('"');
}

// The task of the project whose entry text ("Name (WBS)") is the text; nil when none is.
TKyrVexGanttTask* TaskOfEntryText(const TKyrVexGanttTask* owner, const QString& text)
{
    // The last " (" splits the name from the WBS, so a name holding parentheses still works. For
    // "Build (phase) (1.2)", open is 13, and mid(15, 19 - 13 - 3) gives "1.2".
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
    if (!owner || !owner->OwnerProject() || open < 0 || !text.endsWith(QLatin1Char(')')))
        return nullptr;
    const QString wbs = text.mid(open + 2, text.size() - open - 3);
    TKyrVexGanttTask* task = owner->OwnerProject()->GetTaskByWBS(wbs);
    // Rebuilding the entry text of the task found by WBS and comparing it rejects text whose name
    // part belongs to no such entry.
    return task && TKyrVexGanttTaskChoiceModel::EntryText(*task) == text ? task : nullptr;
}

} // namespace

TKyrVexGanttTaskDependencyEditorDialog::TKyrVexGanttTaskDependencyEditorDialog(TKyrVexGanttTaskDependency& dependency,
                                                                               QWidget* parent)
    : QDialog(parent)
    , FDependency(dependency)
{
    setWindowTitle(QStringLiteral("Task Dependency Editor"));
    resize(350, 200);
    setMinimumSize(300, 200);
    BuildControls();
    FTaskCombo->setFocus();
}

TKyrVexGanttTaskDependencyEditorDialog::~TKyrVexGanttTaskDependencyEditorDialog() = default;

void TKyrVexGanttTaskDependencyEditorDialog::BuildControls()
{
    using L = TKyrVexEditorLayout;
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    FFillPanel = new TKyrVexEditorPanel(this);
    // The height leaves room for the button bar below.
    FFillPanel->resize(DesignWidth, height() - TKyrVexEditorButtonBar::Height);
    frame->addWidget(FFillPanel, 1);

    FTaskNameLabel = L::NewLabel(*FFillPanel, QStringLiteral("Task Name:"), 20, 12);
    FTaskCombo = new TKyrVexGanttTaskDependencyEditorComboBox(FFillPanel);
    L::Place(*FTaskCombo, 120, FTaskNameLabel->y() - 2, 200);
    // Filled before Load, which selects the current target among these entries.
    FillTaskEntries();

    FTypeLabel = L::NewLabel(*FFillPanel, QStringLiteral("Type:"), 20, L::Bottom(*FTaskNameLabel) + 20);
    FTypeCombo = new QComboBox(FFillPanel);
    FTypeCombo->addItems(TKyrVexGanttEditorNumbers::TypeTexts());
    L::Place(*FTypeCombo, 120, FTypeLabel->y() - 2, 200);

    FDelayLabel = L::NewLabel(*FFillPanel, QStringLiteral("Delay:"), 20, L::Bottom(*FTypeCombo) + 20);
    FDelayValEdit = new QLineEdit(FFillPanel);
    L::Place(*FDelayValEdit, 120, FDelayLabel->y() - 2, 80);
    FDelayTypeCombo = new QComboBox(FFillPanel);
    FDelayTypeCombo->addItems(TKyrVexGanttEditorNumbers::UnitTexts());
    L::Place(*FDelayTypeCombo, L::Right(*FDelayValEdit) + 20, FDelayLabel->y() - 2, 100);

    FProblemLabel = L::NewLabel(*FFillPanel, {}, 20, L::Bottom(*FDelayValEdit) + 8);
    FProblemLabel->setWordWrap(true);
    // Two text lines high, so a wrapped reason fits in the space above the button bar.
    FProblemLabel->setGeometry(20, FProblemLabel->y(), DesignWidth - 40, 2 * FProblemLabel->sizeHint().height());
    FProblemLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Shown only when done refuses OK.
    FProblemLabel->hide();

    FPanel = new TKyrVexEditorButtonBar(this);
    frame->addWidget(FPanel);
    FButtonCancel = FPanel->AddButton(TKyrVexEditorButtonKind::Secondary, QStringLiteral("Cancel"));
    FButtonOk = FPanel->AddButton(TKyrVexEditorButtonKind::Primary, QStringLiteral("OK"), false);
    connect(FButtonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(FButtonOk, &QAbstractButton::clicked, this, &QDialog::accept);

    ApplyTheme();

    // Anchored after the panel got its design width, so each control keeps its right distance to
    // that width as the dialog widens.
    auto* anchors = new TKyrVexEditorAnchors(*FFillPanel);
    for (QWidget* control : {static_cast<QWidget*>(FTaskCombo), static_cast<QWidget*>(FTypeCombo),
                             static_cast<QWidget*>(FDelayValEdit), static_cast<QWidget*>(FProblemLabel)})
        anchors->Add(*control, Qt::LeftEdge | Qt::RightEdge);
    // The unit box keeps only its right distance, so it moves while the delay edit stretches.
    anchors->Add(*FDelayTypeCombo, Qt::RightEdge);

    // Tab order follows the build order: task, type, delay, unit, then Cancel and OK.
    setTabOrder(FTaskCombo, FTypeCombo);
    setTabOrder(FTypeCombo, FDelayValEdit);
    setTabOrder(FDelayValEdit, FDelayTypeCombo);
    setTabOrder(FDelayTypeCombo, FButtonCancel);
    setTabOrder(FButtonCancel, FButtonOk);

    // Load runs last, once every control it fills exists.
    Load();
}

void TKyrVexGanttTaskDependencyEditorDialog::ApplyTheme()
{
    const TKyrVexEditorTheme theme = TKyrVexEditorTheme::Current();
    FFillPanel->SetFill(theme.Page);
    FPanel->SetTheme(theme);
    for (QLabel* label : {FTaskNameLabel, FTypeLabel, FDelayLabel})
        theme.ApplyTextTo(*label);
    QPalette warning = FProblemLabel->palette();
    warning.setColor(QPalette::WindowText, QColor(192, 0, 0));
    FProblemLabel->setPalette(warning);
}

void TKyrVexGanttTaskDependencyEditorDialog::FillTaskEntries()
{
    const TKyrVexGanttTask* owner = FDependency.OwnerTask();
    // Without an owner in a project, the list stays empty and FCandidates null; Problem allows for
    // both.
    if (!owner || !owner->OwnerProject())
        return;
    FCandidates = std::make_unique<TKyrVexGanttDependencyCandidates>(*owner);
    FTaskCombo->SetTasks(FCandidates->Tasks());
}

void TKyrVexGanttTaskDependencyEditorDialog::Load()
{
    FTaskCombo->SelectTask(FDependency.DependsOnTask());
    // A missing or unoffered target leaves the box empty, so this is nil. Write then sets the
    // target only when the user picks differently.
    FLoadedTask = FTaskCombo->ChosenTask().value_or(nullptr);
    // The type and unit combo rows are used as their enum values, here and in Write.
    FTypeCombo->setCurrentIndex(int(FDependency.DependencyType()));
    FDelayValEdit->setText(TKyrVexGanttEditorNumbers::ToText(FDependency.Delay().Value()));
    FDelayTypeCombo->setCurrentIndex(int(FDependency.Delay().DurationType()));
}

QString TKyrVexGanttTaskDependencyEditorDialog::Problem() const
{
    TKyrVexGanttTask* owner = FDependency.OwnerTask();
    // A task typed in full that the list does not offer still gets the precise reason.
    const std::optional<TKyrVexGanttTask*> chosen = FTaskCombo->ChosenTask();
    // A text that names no offered entry may still name a project task exactly, for example one
    // the candidates leave out. That task is checked so the message gives the real reason.
    TKyrVexGanttTask* target = chosen ? *chosen : TaskOfEntryText(owner, FTaskCombo->currentText());
    if (!chosen && !target)
        return QStringLiteral("No task is named \"%1\". Pick a task from the list, or leave the box empty "
                              "for no task.")
            .arg(FTaskCombo->currentText());
    // An empty box, the loaded target or no owner give no reason; the loaded target is not checked
    // again.
    if (!target || target == FLoadedTask || !owner)
        return {};
    if (target == owner)
        return QStringLiteral("A task cannot depend on itself.");
    TKyrVexGanttProject* project = owner->OwnerProject();
    // Either check refuses: the candidate set's record of tasks depending on the owner, or the
    // project's own cycle test.
    if ((FCandidates && FCandidates->DependsOnOwner(target)) || (project && project->WouldCloseCycle(owner, target)))
        return QStringLiteral("%1 cannot be chosen: its dates already depend on %2, so the dependency would "
                              "close a cycle.")
            .arg(Quoted(*target), Quoted(*owner));
    // Another entry of the same owner pointing at the same target is refused; this entry itself is
    // skipped.
    for (const TKyrVexGanttTaskDependency* other : owner->TaskDependencies()) {
        if (other != &FDependency && other->DependsOnTask() == target)
            return QStringLiteral("%1 already depends on %2 through another entry.")
                .arg(Quoted(*owner), Quoted(*target));
    }
    return {};
}

// Only OK can write; Cancel, Escape and the close box reach QDialog::done unchanged.
void TKyrVexGanttTaskDependencyEditorDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        if (const QString problem = Problem(); !problem.isEmpty()) {
            FProblemLabel->setText(problem);
            FProblemLabel->show();
            // The focus returns to the task box, which each reason is about.
            FTaskCombo->setFocus();
            return;
        }
        Write(FTaskCombo->ChosenTask().value_or(nullptr));
    }
    QDialog::done(result);
}

void TKyrVexGanttTaskDependencyEditorDialog::Write(TKyrVexGanttTask* chosen)
{
    const TKyrVexGanttTask* owner = FDependency.OwnerTask();
    // One recalculation and one report for the four setters.
    TKyrVexGanttProjectUpdate update(owner ? owner->OwnerProject() : nullptr);
    if (chosen != FLoadedTask)
        FDependency.SetDependsOnTask(chosen);
    const auto type = TKyrVexGanttTaskDependencyType(FTypeCombo->currentIndex());
    if (type != FDependency.DependencyType())
        FDependency.SetDependencyType(type);
    const auto unit = TKyrVexGanttDurationType(FDelayTypeCombo->currentIndex());
    // An unreadable delay counts as 0.
    const double delay = TKyrVexGanttEditorNumbers::ParseDelay(FDelayValEdit->text(), unit).value_or(0);
    // Each setter runs only on a change, so untouched fields cause no report.
    if (delay != FDependency.Delay().Value())
        FDependency.Delay().SetValue(delay);
    if (unit != FDependency.Delay().DurationType())
        FDependency.Delay().SetDurationType(unit);
}
