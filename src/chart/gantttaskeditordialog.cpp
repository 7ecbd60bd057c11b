/*
 * Builds and runs the modal task editor, which edits its task live. Each committed change goes
 * straight into the task, and Refresh then redraws the host chart and reloads the schedule
 * controls from what the project computed. A snapshot taken at opening lets Cancel put the task
 * back while keeping its current lock; Save moves that restore point to the task as it is now. The
 * lock and sub-task rules enable or hide controls. On OK, done writes the name, the description
 * and at most one pending schedule edit.
 */
#include "chart/gantttaskeditordialog.h"

#include "chart/editoranchors.h"
#include "chart/editorbuttonbar.h"
#include "chart/editoricons.h"
#include "chart/editorlayout.h"
#include "chart/editorpanel.h"
#include "chart/ganttdependencyitemdelegate.h"
#include "chart/gantteditorhost.h"
#include "chart/gantteditornumbers.h"
#include "chart/gantttaskdependencyeditor.h"
#include "model/ganttproject.h"
#include "model/gantttasksnapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The content's width in design coordinates: the widest controls end 20 pixels short of it.
constexpr int DesignWidth = 590;
constexpr int MemoHeight = 89;
constexpr int ListHeight = 120;

// Pickers show "no date" (a blank) at their lowest date, the origin of TDateTime.
const QDate NoDate(1899, 12, 30);
const QDate LastDate(9999, 12, 31);

// Rounds to the nearest second, halves away from zero. Integer division truncates toward zero, and
// the rest corrects it: 1499 ms gives 1, 1500 ms gives 1 + 1 = 2, and -1500 ms gives -1 - 1 = -2.
std::int64_t WholeSeconds(TDateTime value)
{
    const std::int64_t ms = TKyrVexDateTime::ToMs(value);
    const std::int64_t seconds = ms / TKyrVexDateTime::MsPerSecond;
    const std::int64_t rest = ms % TKyrVexDateTime::MsPerSecond;
    return seconds + (rest >= 500 ? 1 : rest <= -500 ? -1 : 0);
}

// Compares at the pickers' resolution of whole seconds, so a difference under half a second counts
// as no change.
bool SameSecond(TDateTime a, TDateTime b)
{
    return WholeSeconds(a) == WholeSeconds(b);
}

void LoadPickers(QDateEdit& date, QTimeEdit& time, TDateTime value)
{
    // Signals are blocked, so loading values does not call back into the apply handlers.
    const QSignalBlocker dateBlock(date);
    const QSignalBlocker timeBlock(time);
    // A value that is no date shows as the blank NoDate at midnight.
    if (!TKyrVexDateTime::IsDate(value)) {
        date.setDate(NoDate);
        time.setTime(QTime(0, 0));
        return;
    }
    // Rounded to whole seconds first, so the shown time is the one SameSecond compares against.
    const QDateTime moment =
        TKyrVexDateTime::ToQDateTime(TKyrVexDateTime::FromMs(WholeSeconds(value) * TKyrVexDateTime::MsPerSecond));
    date.setDate(moment.date());
    time.setTime(moment.time());
}

TDateTime FromPickers(const QDateEdit& date, const QTimeEdit& time)
{
    // The blank, the range's lowest date, reads back as 0.
    if (date.date() <= NoDate)
        return 0;
    return TKyrVexDateTime::FromQDateTime(QDateTime(date.date(), time.time()));
}

QDateEdit* NewDatePicker(QWidget& parent)
{
    auto* picker = new QDateEdit(&parent);
    picker->setCalendarPopup(true);
    // Without keyboard tracking the value changes only when the edit is committed, so half-typed
    // dates never reach the task.
    picker->setKeyboardTracking(false);
    picker->setDateRange(NoDate, LastDate);
    // The blank special text shows whenever the picker holds its minimum, NoDate.
    picker->setSpecialValueText(QStringLiteral(" "));
    return picker;
}

QTimeEdit* NewTimePicker(QWidget& parent)
{
    auto* picker = new QTimeEdit(&parent);
    // Seconds are shown, matching the resolution of SameSecond.
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    picker->setKeyboardTracking(false);
    return picker;
}

// Rules run only for controls the user can reach.
bool InUse(const QWidget& control)
{
    // isHidden rather than isVisible, so a control still counts as reachable when its window is
    // not on screen.
    return control.isEnabled() && !control.isHidden();
}

} // namespace

TKyrVexGanttTaskEditorDialog::TKyrVexGanttTaskEditorDialog(TKyrVexGanttTask& task, const TOptions& options,
                                                           QWidget* parent)
    : QDialog(parent)
    , FGanttTask(task)
    , FOptions(options)
    , FTheme(TKyrVexEditorTheme::Current())
{
    // Brings the schedule up to date before the snapshot and the pickers read it.
    if (TKyrVexGanttProject* project = task.OwnerProject())
        project->CalculateTasks(true);
    // The state Cancel restores, until Save moves it.
    FCopyGanttTask = std::make_unique<TKyrVexGanttTaskSnapshot>(task);
    setWindowTitle(QStringLiteral("Gantt Task Editor: ") + task.WBS() + QLatin1Char(' ') + task.Name());
    if (FOptions.OnCreateForm)
        FOptions.OnCreateForm(*this);
    resize(600, 630);
    setMinimumSize(400, 300);
    BuildControls();
    FNameEdit->setFocus();
}

TKyrVexGanttTaskEditorDialog::~TKyrVexGanttTaskEditorDialog() = default;

void TKyrVexGanttTaskEditorDialog::BuildControls()
{
    using L = TKyrVexEditorLayout;
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    FFillPanel = new TKyrVexEditorPanel(this);
    frame->addWidget(FFillPanel);
    auto* fill = new QVBoxLayout(FFillPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    FVScrlBox = new QScrollArea(FFillPanel);
    FVScrlBox->setFrameShape(QFrame::NoFrame);
    // Not resizable, because FitContent sizes the content itself and never below its built height;
    // a shorter window scrolls vertically.
    FVScrlBox->setWidgetResizable(false);
    FVScrlBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fill->addWidget(FVScrlBox, 1);
    FContentPanel = new TKyrVexEditorPanel;
    // A starting height only; the final one is set once the dependency list is placed.
    FContentPanel->resize(DesignWidth, 260);
    auto& content = *FContentPanel;

    FTaskNameLabel = L::NewLabel(content, QStringLiteral("Task Name:"), 20, 12);
    FNameEdit = new QLineEdit(FGanttTask.Name(), &content);
    L::Place(*FNameEdit, 120, FTaskNameLabel->y() - 2, 450);
    // The name is written once editing finishes, while the duplicate check runs on every
    // keystroke.
    connect(FNameEdit, &QLineEdit::editingFinished, this, &TKyrVexGanttTaskEditorDialog::ApplyName);
    connect(FNameEdit, &QLineEdit::textChanged, this, &TKyrVexGanttTaskEditorDialog::CheckDuplicateName);
    connect(FNameEdit, &QLineEdit::returnPressed, this, [this] {
        if (FDescriptionMemo->isEnabled())
            FDescriptionMemo->setFocus();
    });
    // The warning sits inside the edit at its bottom right, over the end of the text.
    FDuplicateNameWarningLabel = new QLabel(QStringLiteral("duplicate name"), FNameEdit);
    FDuplicateNameWarningLabel->setTextFormat(Qt::PlainText);
    QFont small = FDuplicateNameWarningLabel->font();
    small.setPointSizeF(8);
    FDuplicateNameWarningLabel->setFont(small);
    // A fixed width, so CheckDuplicateName knows how wide a text margin to leave.
    FDuplicateNameWarningLabel->setFixedWidth(100);
    FDuplicateNameWarningLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // A layout inside the edit keeps the label at the bottom right as the edit resizes.
    auto* warningRow = new QHBoxLayout(FNameEdit);
    warningRow->setContentsMargins(0, 0, 4, 1);
    warningRow->addStretch(1);
    warningRow->addWidget(FDuplicateNameWarningLabel, 0, Qt::AlignBottom);
    FDuplicateNameWarningLabel->hide();

    FDescLabel = L::NewLabel(content, QStringLiteral("Task Description:"), 20, L::Bottom(*FTaskNameLabel) + 20);
    FDescriptionMemo = new QPlainTextEdit(FGanttTask.Description(), &content);
    // Tab moves the focus on instead of typing a tab character.
    FDescriptionMemo->setTabChangesFocus(true);
    FDescriptionMemo->setGeometry(20, L::Bottom(*FDescLabel) + 10, 550, MemoHeight);

    FStartLabel = L::NewLabel(content, QStringLiteral("Start Date:"), 20, L::Bottom(*FDescriptionMemo) + 20);
    FStartDateEdit = NewDatePicker(content);
    L::Place(*FStartDateEdit, 120, FStartLabel->y() - 2, 300);
    FStartTimeEdit = NewTimePicker(content);
    L::Place(*FStartTimeEdit, L::Right(*FStartDateEdit) + 20, FStartLabel->y() - 2, 130);

    FEndLabel = L::NewLabel(content, QStringLiteral("End Date:"), 20, L::Bottom(*FStartLabel) + 20);
    FEndDateEdit = NewDatePicker(content);
    L::Place(*FEndDateEdit, 120, FEndLabel->y() - 2, 300);
    FEndTimeEdit = NewTimePicker(content);
    L::Place(*FEndTimeEdit, L::Right(*FEndDateEdit) + 20, FEndLabel->y() - 2, 130);

    FDurationLabel = L::NewLabel(content, QStringLiteral("Duration:"), 20, L::Bottom(*FEndLabel) + 20);
    FDurationValEdit = new QLineEdit(&content);
    L::Place(*FDurationValEdit, 120, FDurationLabel->y() - 2, 300);
    FDurationTypeCombo = new QComboBox(&content);
    FDurationTypeCombo->addItems(TKyrVexGanttEditorNumbers::UnitTexts());
    L::Place(*FDurationTypeCombo, L::Right(*FDurationValEdit) + 20, FDurationLabel->y() - 2, 130);
    // Loaded before the handlers are connected, so filling the controls writes nothing.
    LoadSchedule();
    // Each handler applies its control and then refreshes, so the three schedule controls always
    // show what the project computed from the one changed.
    auto onStart = [this] {
        ApplyStart();
        Refresh();
    };
    auto onEnd = [this] {
        ApplyEnd();
        Refresh();
    };
    auto onDuration = [this] {
        ApplyDuration();
        Refresh();
    };
    connect(FStartDateEdit, &QDateEdit::dateChanged, this, onStart);
    connect(FStartTimeEdit, &QTimeEdit::timeChanged, this, onStart);
    connect(FEndDateEdit, &QDateEdit::dateChanged, this, onEnd);
    connect(FEndTimeEdit, &QTimeEdit::timeChanged, this, onEnd);
    connect(FDurationValEdit, &QLineEdit::editingFinished, this, onDuration);
    // activated fires only on a user's choice, so setCurrentIndex in LoadSchedule never triggers a
    // write.
    connect(FDurationTypeCombo, &QComboBox::activated, this, onDuration);

    FStateLabel = L::NewLabel(content, QStringLiteral("State:"), 20, L::Bottom(*FDurationLabel) + 20);
    FStateCombo = new QComboBox(&content);
    L::Place(*FStateCombo, 120, FStateLabel->y() - 2, 300);
    // The list comes from the project; LoadState explains why only the stored name is matched.
    LoadState();
    connect(FStateCombo, &QComboBox::activated, this, &TKyrVexGanttTaskEditorDialog::ApplyState);

    FProgressLabel = L::NewLabel(content, QStringLiteral("Progress:"), 20, L::Bottom(*FStateLabel) + 20);
    FProgressSpin = new QSpinBox(&content);
    FProgressSpin->setRange(0, 100);
    FProgressSpin->setSuffix(QStringLiteral(" %"));
    // Progress is written only when the spin value is committed, not on each keystroke.
    FProgressSpin->setKeyboardTracking(false);
    FProgressSpin->setValue(FGanttTask.Progress());
    L::Place(*FProgressSpin, 120, FProgressLabel->y() - 2, 130);
    connect(FProgressSpin, &QSpinBox::valueChanged, this, &TKyrVexGanttTaskEditorDialog::ApplyProgress);

    int dependenciesTop = L::Bottom(*FProgressLabel) + 20;
    // The lock box exists only with ShowLocked, so FLockedCheckBox may stay null; SetTabOrder and
    // the name table allow for that.
    if (FOptions.ShowLocked) {
        FLockedCheckBox = new QCheckBox(QStringLiteral("Locked"), &content);
        FLockedCheckBox->setChecked(FGanttTask.Locked());
        FLockedCheckBox->setGeometry(QRect(QPoint(20, dependenciesTop), FLockedCheckBox->sizeHint()));
        dependenciesTop = L::Bottom(*FLockedCheckBox) + 20;
        // clicked fires only on user action, so the setChecked above writes nothing.
        connect(FLockedCheckBox, &QCheckBox::clicked, this, [this](bool checked) {
            FGanttTask.SetLocked(checked);
            FGanttTask.Changed(); // the lock reports nothing of its own
            // The lock rule first enables or disables every schedule control, and the sub-task
            // rule then disables again what a parent or marker may not edit.
            ApplyLockRule();
            ApplySubTaskRule();
        });
    }

    FDependenciesLabel = L::NewLabel(content, QStringLiteral("Dependencies:"), 20, dependenciesTop);
    FDependencyList = new QListWidget(&content);
    FDependencyList->setGeometry(20, L::Bottom(*FDependenciesLabel) + 10, 550, ListHeight);
    FDependencyList->setItemDelegate(new TKyrVexGanttDependencyItemDelegate(FTheme, FDependencyList));
    FDependencyList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries are changed only through the dependency dialog, opened by a double click.
    FDependencyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDependencyList->setSpacing(5);
    FDependencyList->setUniformItemSizes(true);
    FDependencyList->setMouseTracking(true);
    FDependencyList->setFrameShape(QFrame::NoFrame);
    connect(FDependencyList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { EditDependency(FDependencyList->row(item)); });
    FillDependencyList();

    const qreal ratio = devicePixelRatioF();
    const int buttonTop = FDependencyList->y() - 32;
    FButtonAddDependency = new TKyrVexEditorButton(TKyrVexEditorButtonKind::Glyph, {}, &content);
    FButtonAddDependency->setIcon(TKyrVexEditorIcons::AddDependency(ratio));
    FButtonAddDependency->setToolTip(QStringLiteral("Add Dependency"));
    // The add button spans 496 to 523 and the remove button 543 to 570. The remove button
    // therefore ends flush with the list's right edge at 20 + 550, and a 20-pixel gap separates
    // the two.
    FButtonAddDependency->setGeometry(FDependenciesLabel->x() + 476, buttonTop, 27, 27);
    FButtonRemoveDependency = new TKyrVexEditorButton(TKyrVexEditorButtonKind::Glyph, {}, &content);
    FButtonRemoveDependency->setIcon(TKyrVexEditorIcons::RemoveDependency(ratio));
    FButtonRemoveDependency->setToolTip(QStringLiteral("Remove Dependency"));
    FButtonRemoveDependency->setGeometry(FDependencyList->x() + 523, buttonTop, 27, 27);
    for (TKyrVexEditorButton* button : {FButtonAddDependency, FButtonRemoveDependency})
        button->setIconSize(QSize(TKyrVexEditorIcons::Size, TKyrVexEditorIcons::Size));
    connect(FButtonAddDependency, &QAbstractButton::clicked, this, &TKyrVexGanttTaskEditorDialog::AddDependency);
    connect(FButtonRemoveDependency, &QAbstractButton::clicked, this,
            &TKyrVexGanttTaskEditorDialog::RemoveDependency);

    // The minimum content height that FitContent keeps.
    FBuildHeight = L::Bottom(*FDependencyList) + 20;
    FContentPanel->resize(DesignWidth, FBuildHeight);
    FVScrlBox->setWidget(FContentPanel);

    BuildButtonBar();
    fill->addWidget(FPanel);
    ApplyTheme();
    ApplyLockRule();
    ApplySubTaskRule();
    SetAnchors();
    SetTabOrder();
    // Viewport resizes reach eventFilter, which fits the content to the viewport.
    FVScrlBox->viewport()->installEventFilter(this);

    // Names for the tests and for hosts that adjust the window through OnCreateForm.
    const std::pair<QWidget*, const char*> names[] = {
        {FNameEdit, "NameEdit"},
        {FDuplicateNameWarningLabel, "DuplicateNameWarningLabel"},
        {FDescriptionMemo, "DescriptionMemo"},
        {FStartDateEdit, "StartDateEdit"},
        {FStartTimeEdit, "StartTimeEdit"},
        {FEndDateEdit, "EndDateEdit"},
        {FEndTimeEdit, "EndTimeEdit"},
        {FDurationLabel, "DurationLabel"},
        {FDurationValEdit, "DurationValEdit"},
        {FDurationTypeCombo, "DurationTypeCombo"},
        {FStateCombo, "StateCombo"},
        {FProgressSpin, "ProgressSpin"},
        {FLockedCheckBox, "LockedCheckBox"},
        {FEndLabel, "EndLabel"},
        {FDependenciesLabel, "DependenciesLabel"},
        {FDependencyList, "DependencyList"},
        {FButtonAddDependency, "ButtonAddDependency"},
        {FButtonRemoveDependency, "ButtonRemoveDependency"},
        {FButtonOk, "ButtonOk"},
        {FButtonCancel, "ButtonCancel"},
        {FButtonSave, "ButtonSave"},
        {FContentPanel, "ContentPanel"},
    };
    // A null control, such as the lock box when not shown, gets no name.
    for (const auto& [control, name] : names) {
        if (control)
            control->setObjectName(QString::fromLatin1(name));
    }
}

void TKyrVexGanttTaskEditorDialog::BuildButtonBar()
{
    FPanel = new TKyrVexEditorButtonBar(FFillPanel);
    FButtonCancel = FPanel->AddButton(TKyrVexEditorButtonKind::Secondary, QStringLiteral("Cancel"));
    FButtonOk = FPanel->AddButton(TKyrVexEditorButtonKind::Primary, QStringLiteral("OK"), false);
    FButtonSave = FPanel->AddButton(TKyrVexEditorButtonKind::Secondary, QStringLiteral("Save"));
    connect(FButtonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(FButtonOk, &QAbstractButton::clicked, this, &QDialog::accept);
    // Save leaves the dialog open and only moves Cancel's restore point.
    connect(FButtonSave, &QAbstractButton::clicked, this, &TKyrVexGanttTaskEditorDialog::Save);
}

void TKyrVexGanttTaskEditorDialog::ApplyTheme()
{
    FTheme.ApplyTo(*this);
    FFillPanel->SetFill(FTheme.Page);
    FContentPanel->SetFill(FTheme.Page);
    FVScrlBox->setBackgroundRole(QPalette::Window);
    FPanel->SetTheme(FTheme);
    FButtonAddDependency->SetTheme(FTheme);
    FButtonRemoveDependency->SetTheme(FTheme);
    QPalette list = FDependencyList->palette();
    list.setColor(QPalette::Base, FTheme.ListBase);
    FDependencyList->setPalette(list);
    QPalette warning = FDuplicateNameWarningLabel->palette();
    warning.setColor(QPalette::WindowText, QColor(255, 165, 0));
    FDuplicateNameWarningLabel->setPalette(warning);
}

void TKyrVexGanttTaskEditorDialog::SetAnchors()
{
    // The anchors record distances against the content panel at its design width, before
    // FitContent first resizes it.
    auto* anchors = new TKyrVexEditorAnchors(*FContentPanel);
    for (QWidget* control : {static_cast<QWidget*>(FNameEdit), static_cast<QWidget*>(FDescriptionMemo),
                             static_cast<QWidget*>(FDurationValEdit), static_cast<QWidget*>(FStartDateEdit),
                             static_cast<QWidget*>(FEndDateEdit), static_cast<QWidget*>(FStateCombo)})
        anchors->Add(*control, Qt::LeftEdge | Qt::RightEdge);
    for (QWidget* control : {static_cast<QWidget*>(FDurationTypeCombo), static_cast<QWidget*>(FButtonAddDependency),
                             static_cast<QWidget*>(FButtonRemoveDependency), static_cast<QWidget*>(FStartTimeEdit),
                             static_cast<QWidget*>(FEndTimeEdit)})
        anchors->Add(*control, Qt::RightEdge);
    // Only the dependency list follows the bottom edge, so any extra height goes to it.
    anchors->Add(*FDependencyList, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
}

void TKyrVexGanttTaskEditorDialog::SetTabOrder()
{
    // The order of the build: the content from top to bottom, then the bar's buttons.
    std::vector<QWidget*> order{FNameEdit,          FDescriptionMemo, FStartDateEdit, FStartTimeEdit,
                                FEndDateEdit,       FEndTimeEdit,     FDurationValEdit, FDurationTypeCombo,
                                FStateCombo,        FProgressSpin};
    if (FLockedCheckBox)
        order.push_back(FLockedCheckBox);
    order.insert(order.end(),
                 {FDependencyList, FButtonAddDependency, FButtonRemoveDependency, FButtonCancel, FButtonOk, FButtonSave});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool TKyrVexGanttTaskEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the viewport's resizes matter here; every event still goes on to the base filter.
    if (watched == FVScrlBox->viewport() && event->type() == QEvent::Resize)
        FitContent();
    return QDialog::eventFilter(watched, event);
}

void TKyrVexGanttTaskEditorDialog::FitContent()
{
    const QSize viewport = FVScrlBox->viewport()->size();
    // The width follows the viewport, since there is no horizontal bar, and the height never drops
    // below the built height. With a built height of 600, a 500-pixel viewport keeps the panel at
    // 600 and scrolls.
    FContentPanel->resize(viewport.width(), std::max(FBuildHeight, viewport.height()));
}

TDateTime TKyrVexGanttTaskEditorDialog::StartFromPickers() const
{
    return FromPickers(*FStartDateEdit, *FStartTimeEdit);
}

TDateTime TKyrVexGanttTaskEditorDialog::EndFromPickers() const
{
    return FromPickers(*FEndDateEdit, *FEndTimeEdit);
}

void TKyrVexGanttTaskEditorDialog::ApplyName()
{
    FGanttTask.SetName(FNameEdit->text());
}

bool TKyrVexGanttTaskEditorDialog::ApplyStart()
{
    const TDateTime start = StartFromPickers();
    // The pickers show the scheduled start, so that is what a change is measured against; a change
    // under a second writes nothing.
    if (SameSecond(start, FGanttTask.ScheduledStart()))
        return false;
    FGanttTask.SetPlannedStart(start);
    return true;
}

bool TKyrVexGanttTaskEditorDialog::ApplyEnd()
{
    const TDateTime end = EndFromPickers();
    // An end before the start is ignored, and the Refresh that follows puts the computed end back
    // into the pickers.
    if (StartFromPickers() > end || SameSecond(end, FGanttTask.ScheduledEnd()))
        return false;
    FGanttTask.SetPlannedEnd(end);
    return true;
}

bool TKyrVexGanttTaskEditorDialog::ApplyDuration()
{
    // The combo's row is used as the duration type.
    const auto unit = TKyrVexGanttDurationType(FDurationTypeCombo->currentIndex());
    const std::optional<double> value = TKyrVexGanttEditorNumbers::ParseDuration(FDurationValEdit->text(), unit);
    if (!value)
        return false;
    const TKyrVexGanttDuration& duration = FGanttTask.PlannedDuration();
    // Compared as text, so typing exactly what is shown in the same unit counts as no change.
    if (unit == duration.DurationType()
        && TKyrVexGanttEditorNumbers::ToText(*value) == TKyrVexGanttEditorNumbers::ToText(duration.Value()))
        return false;
    FGanttTask.PlannedDuration().SetDuration(unit, *value);
    return true;
}

void TKyrVexGanttTaskEditorDialog::LoadState()
{
    const QSignalBlocker block(FStateCombo);
    FStateCombo->clear();
    const TKyrVexGanttProject* project = FGanttTask.OwnerProject();
    if (!project) {
        FStateCombo->setEnabled(false);
        return;
    }
    for (const TKyrVexGanttTaskState* state : project->States())
        FStateCombo->addItem(state->Name());
    // The stored name only: asking the task for its state would store the resolved name,
    // a change the user did not make. A task without a name shows no state until one is
    // picked.
    FStateCombo->setCurrentIndex(FStateCombo->findText(FGanttTask.TaskStateName()));
}

void TKyrVexGanttTaskEditorDialog::ApplyState(int index)
{
    const TKyrVexGanttProject* project = FGanttTask.OwnerProject();
    TKyrVexGanttTaskState* state = project ? project->States().Items(index) : nullptr;
    // Nothing is written without a project, when no state is at the index, or when that state is
    // already stored.
    if (!state || state->Name() == FGanttTask.TaskStateName())
        return;
    FGanttTask.SetTaskStateName(state->Name());
    FGanttTask.Changed(); // the state reports nothing of its own
}

void TKyrVexGanttTaskEditorDialog::ApplyProgress(int value)
{
    if (value == FGanttTask.Progress())
        return;
    FGanttTask.SetProgress(value);
    FGanttTask.Changed(); // progress only repaints
}

void TKyrVexGanttTaskEditorDialog::Refresh()
{
    // The host may be unset; the schedule controls reload either way.
    if (FOptions.Host)
        FOptions.Host->UpdateGanttChart();
    LoadSchedule();
}

void TKyrVexGanttTaskEditorDialog::LoadSchedule()
{
    LoadPickers(*FStartDateEdit, *FStartTimeEdit, FGanttTask.ScheduledStart());
    LoadPickers(*FEndDateEdit, *FEndTimeEdit, FGanttTask.ScheduledEnd());
    // The pickers block their own signals in LoadPickers; the duration controls are blocked here.
    const QSignalBlocker editBlock(FDurationValEdit);
    const QSignalBlocker comboBlock(FDurationTypeCombo);
    FDurationValEdit->setText(TKyrVexGanttEditorNumbers::ToText(FGanttTask.PlannedDuration().Value()));
    FDurationTypeCombo->setCurrentIndex(int(FGanttTask.PlannedDuration().DurationType()));
}

void TKyrVexGanttTaskEditorDialog::ApplyLockRule()
{
    // Locking disables every schedule control and the dependency list and hides the add and remove
    // buttons. Unlocking enables them all, which ApplySubTaskRule must then narrow again.
    const bool unlocked = !FGanttTask.Locked();
    for (QWidget* control : {static_cast<QWidget*>(FStartDateEdit), static_cast<QWidget*>(FStartTimeEdit),
                             static_cast<QWidget*>(FEndDateEdit), static_cast<QWidget*>(FEndTimeEdit),
                             static_cast<QWidget*>(FDurationValEdit), static_cast<QWidget*>(FDurationTypeCombo),
                             static_cast<QWidget*>(FDependencyList)})
        control->setEnabled(unlocked);
    FButtonAddDependency->setVisible(unlocked);
    FButtonRemoveDependency->setVisible(unlocked);
}

void TKyrVexGanttTaskEditorDialog::ApplySubTaskRule()
{
    // A parent ends with no schedule control enabled. A marker keeps only its start, with the end
    // and duration hidden.
    const bool parent = FGanttTask.SubTasks().Count() > 0;
    const bool marker = FGanttTask.IsEventMarker();
    // The rule only disables and hides, so for other tasks it leaves whatever ApplyLockRule set.
    if (!parent && !marker)
        return;
    for (QWidget* control : {static_cast<QWidget*>(FEndDateEdit), static_cast<QWidget*>(FEndTimeEdit),
                             static_cast<QWidget*>(FDurationValEdit), static_cast<QWidget*>(FDurationTypeCombo)})
        control->setEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(FDurationLabel), static_cast<QWidget*>(FDurationValEdit),
                             static_cast<QWidget*>(FDurationTypeCombo)})
        control->hide();
    if (parent) {
        FStartDateEdit->setEnabled(false);
        FStartTimeEdit->setEnabled(false);
    } else {
        FEndDateEdit->hide();
        FEndTimeEdit->hide();
    }
}

void TKyrVexGanttTaskEditorDialog::CheckDuplicateName()
{
    const QString text = FNameEdit->text();
    bool duplicate = false;
    if (const TKyrVexGanttProject* project = FGanttTask.OwnerProject()) {
        KyrVexForEachTask(project->Tasks(), [this, &text, &duplicate](const TKyrVexGanttTask* task) {
            // Names must match exactly, case and spaces included, and the edited task itself is
            // skipped.
            duplicate = duplicate || (task != &FGanttTask && task->Name() == text);
        });
    }
    FDuplicateNameWarningLabel->setVisible(duplicate);
    // The right margin keeps typed text from running under the warning.
    FNameEdit->setTextMargins(0, 0, duplicate ? FDuplicateNameWarningLabel->width() : 0, 0);
}

void TKyrVexGanttTaskEditorDialog::FillDependencyList()
{
    FDependencyList->clear();
    for (const TKyrVexGanttTaskDependency* dependency : FGanttTask.TaskDependencies())
        FDependencyList->addItem(TKyrVexGanttDependencyItemDelegate::ItemText(*dependency));
}

void TKyrVexGanttTaskEditorDialog::AddDependency()
{
    FGanttTask.TaskDependencies().Add();
    FGanttTask.Changed(); // adding a blank entry reports nothing of its own
    // The list is rebuilt from the task after each change, so its rows match TaskDependencies by
    // index; RemoveDependency and EditDependency rely on that.
    FillDependencyList();
    Refresh();
}

void TKyrVexGanttTaskEditorDialog::RemoveDependency()
{
    const int index = FDependencyList->currentRow();
    // With no selection, currentRow is -1 and nothing is deleted.
    if (index < 0 || index >= FGanttTask.TaskDependencies().Count())
        return;
    FGanttTask.TaskDependencies().Delete(index);
    FillDependencyList();
    Refresh();
}

void TKyrVexGanttTaskEditorDialog::EditDependency(int index)
{
    TKyrVexGanttTaskDependency* dependency = FGanttTask.TaskDependencies().Items(index);
    if (!dependency)
        return;
    // The result is not needed: the dependency dialog writes only on OK, and the list and chart
    // are refreshed either way.
    ExecuteDependencyEditor(*dependency);
    FillDependencyList();
    Refresh();
}

TModalResult TKyrVexGanttTaskEditorDialog::ExecuteDependencyEditor(TKyrVexGanttTaskDependency& dependency)
{
    TKyrVexGanttTaskDependencyEditor editor(this);
    editor.SetDependency(&dependency);
    return editor.Execute();
}

void TKyrVexGanttTaskEditorDialog::Save()
{
    // The description has no handler of its own, so Save writes it before moving the restore
    // point.
    FGanttTask.SetDescription(FDescriptionMemo->toPlainText());
    // From here on, Cancel returns to this state, not to the one at opening.
    FCopyGanttTask->Take(FGanttTask);
}

void TKyrVexGanttTaskEditorDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        ApplyName();
        FGanttTask.SetDescription(FDescriptionMemo->toPlainText());
        // Committed edits are in the task already, and their refresh brought the other
        // controls in line; so at most the one control that still had the focus differs.
        // Once a rule has moved the schedule, the others hold the old dates and must not run.
        (InUse(*FStartDateEdit) && ApplyStart()) || (InUse(*FEndDateEdit) && ApplyEnd())
            || (InUse(*FDurationValEdit) && ApplyDuration());
    } else {
        // The current lock goes into the snapshot first, so the restore does not undo a lock
        // change made in this session.
        FCopyGanttTask->KeepLockOf(FGanttTask);
        FCopyGanttTask->Restore(FGanttTask);
    }
    QDialog::done(result);
}
