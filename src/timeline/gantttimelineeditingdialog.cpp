/*
 * A full-view overlay that dims its parent view and centres a fixed-size editing panel with start
 * and end date/time pickers, a resource combo, a title, a full-day check box, a text memo and
 * Remove/OK/Cancel buttons. SetTimes loads the pickers and records the accepted range, and
 * PickerChanged checks each later picker edit against that range. Buttons, Escape/Enter and
 * presses on the dimmed background all go through RequestClose to the OnClose callback, which gets
 * the request kind and whether a key caused it. FitToView sizes the overlay to its parent and
 * centres the panel. SetCustomContent can swap the standard rows for another panel.
 */
#include "timeline/gantttimelineeditingdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The panel's fixed size; FitToView centres the panel using these same two values.
constexpr int DialogWidth = 350;
constexpr int DialogHeight = 300;
constexpr int RowSpacing = 15;
constexpr int LabelWidth = 100;
constexpr int PickerWidth = 100;
constexpr int BottomBarHeight = 37;
const QColor LabelColor(169, 169, 169);

// Takes the calendar fields from TKyrVexDateTime::Decode, so the picker shows exactly the decoded
// year, month and day.
QDate ToDate(TDateTime AValue)
{
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(AValue);
    return QDate(f.Year, f.Month, f.Day);
}

QTime ToTime(TDateTime AValue)
{
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(AValue);
    return QTime(f.Hour, f.Minute, f.Second, f.MilliSecond);
}

// An invalid date gives 0, so StartTime and EndTime then hold only the time-of-day part.
TDateTime FromDate(const QDate& ADate)
{
    return ADate.isValid() ? TKyrVexDateTime::EncodeDate(ADate.year(), ADate.month(), ADate.day()) : 0;
}

TTime FromTime(const QTime& ATime)
{
    return ATime.isValid() ? TKyrVexDateTime::EncodeTime(ATime.hour(), ATime.minute(), ATime.second(), ATime.msec())
                           : 0;
}

QLabel* RowLabel(const QString& ACaption, QWidget* AParent)
{
    auto* label = new QLabel(ACaption, AParent);
    label->setFixedWidth(LabelWidth);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, LabelColor);
    label->setPalette(palette);
    return label;
}

// A row: the label at the left, the given controls at the right edge.
QWidget* Row(QWidget* AParent, QLabel*& ALabel, const QString& ACaption, std::initializer_list<QWidget*> AControls)
{
    auto* row = new QWidget(AParent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    ALabel = RowLabel(ACaption, row);
    layout->addWidget(ALabel);
    layout->addStretch();
    for (QWidget* control : AControls) {
        control->setParent(row);
        layout->addWidget(control);
    }
    return row;
}

QPushButton* BoldButton(const QString& ACaption, QWidget* AParent)
{
    auto* button = new QPushButton(ACaption, AParent);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

TKyrVexGanttTimelineEditingDialog::TKyrVexGanttTimelineEditingDialog(QWidget* AView)
    : QWidget(AView)
{
    FEditingDialog = new QFrame(this);
    FEditingDialog->setFrameShape(QFrame::Box);
    FEditingDialog->setAutoFillBackground(true);
    FEditingDialog->setFixedSize(DialogWidth, DialogHeight);
    // A press on the panel is the panel's, not the cancelling background's.
    FEditingDialog->setAttribute(Qt::WA_NoMousePropagation);
    auto* panelLayout = new QVBoxLayout(FEditingDialog);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    FContentPanel = new QWidget(FEditingDialog);
    auto* rows = new QVBoxLayout(FContentPanel);
    rows->setContentsMargins(10, 10, 10, 5);
    rows->setSpacing(RowSpacing);

    // A generic lambda, so one helper sets the width on QDateEdit and QTimeEdit and returns the
    // same pointer type it was given.
    const auto picker = [](auto* APicker) {
        APicker->setFixedWidth(PickerWidth);
        return APicker;
    };
    FStartDateEdit = picker(new QDateEdit);
    FStartTimeEdit = picker(new QTimeEdit);
    FEndDateEdit = picker(new QDateEdit);
    FEndTimeEdit = picker(new QTimeEdit);
    for (QDateEdit* date : {FStartDateEdit, FEndDateEdit})
        date->setCalendarPopup(true);
    for (QTimeEdit* time : {FStartTimeEdit, FEndTimeEdit})
        time->setDisplayFormat(QStringLiteral("HH:mm"));
    rows->addWidget(Row(FContentPanel, FStartTimeLabel, QStringLiteral("Start Time"), {FStartDateEdit, FStartTimeEdit}));
    rows->addWidget(Row(FContentPanel, FEndTimeLabel, QStringLiteral("End Time"), {FEndDateEdit, FEndTimeEdit}));
    FResourcesComboBox = new QComboBox;
    FResourcesComboBox->setFixedWidth(2 * PickerWidth);
    // The whole row is kept so SetResourceVisible can hide the label and the combo together.
    FResourceRow = Row(FContentPanel, FResourceLabel, QStringLiteral("Resource"), {FResourcesComboBox});
    rows->addWidget(FResourceRow);
    FTitleEdit = new QLineEdit;
    FTitleEdit->setFixedWidth(2 * PickerWidth);
    rows->addWidget(Row(FContentPanel, FTitleLabel, QStringLiteral("Title"), {FTitleEdit}));
    FFullDayCheckBox = new QCheckBox(QStringLiteral("Full Day"));
    // The full-day check box sits on the row captioned Text, directly above the memo.
    rows->addWidget(Row(FContentPanel, FTextLabel, QStringLiteral("Text"), {FFullDayCheckBox}));
    FTextMemo = new QPlainTextEdit(FContentPanel);
    // A stretch of 1 lets the memo take all height the fixed rows leave over.
    rows->addWidget(FTextMemo, 1);
    panelLayout->addWidget(FContentPanel, 1);

    FBottomPanel = new QWidget(FEditingDialog);
    FBottomPanel->setFixedHeight(BottomBarHeight);
    auto* bottom = new QHBoxLayout(FBottomPanel);
    bottom->setContentsMargins(10, 5, 10, 5);
    FButtonRemove = BoldButton(QStringLiteral("Remove"), FBottomPanel);
    FButtonOK = BoldButton(QStringLiteral("OK"), FBottomPanel);
    FButtonCancel = new QPushButton(QStringLiteral("Cancel"), FBottomPanel);
    bottom->addWidget(FButtonRemove);
    bottom->addStretch();
    bottom->addWidget(FButtonOK);
    bottom->addWidget(FButtonCancel);
    panelLayout->addWidget(FBottomPanel);

    // Button clicks report AByKey as false, unlike Escape/Enter in keyPressEvent.
    connect(FButtonOK, &QPushButton::clicked, this, [this] { RequestClose(crAccept, false); });
    connect(FButtonCancel, &QPushButton::clicked, this, [this] { RequestClose(crCancel, false); });
    connect(FButtonRemove, &QPushButton::clicked, this, [this] { RequestClose(crRemove, false); });
    // Every date or time change goes through PickerChanged, which either accepts the new range or
    // reverts it.
    for (QDateEdit* date : {FStartDateEdit, FEndDateEdit})
        connect(date, &QDateEdit::dateChanged, this, [this] { PickerChanged(); });
    for (QTimeEdit* time : {FStartTimeEdit, FEndTimeEdit})
        connect(time, &QTimeEdit::timeChanged, this, [this] { PickerChanged(); });
    // The overlay starts hidden; the caller shows it after SetTimes and FitToView.
    hide();
}

// Stores the accepted range split into date and time parts, then loads the pickers. The signal
// blockers stop these loads from calling PickerChanged, which would otherwise call SetTimes again
// while it reverts.
void TKyrVexGanttTimelineEditingDialog::SetTimes(TDateTime AStartTime, TDateTime AEndTime)
{
    FDialogStartDate = TKyrVexDateTime::DateOf(AStartTime);
    FDialogStartTime = TKyrVexDateTime::TimeOf(AStartTime);
    FDialogEndDate = TKyrVexDateTime::DateOf(AEndTime);
    FDialogEndTime = TKyrVexDateTime::TimeOf(AEndTime);
    const QSignalBlocker b1(FStartDateEdit), b2(FStartTimeEdit), b3(FEndDateEdit), b4(FEndTimeEdit);
    FStartDateEdit->setDate(ToDate(AStartTime));
    FStartTimeEdit->setTime(ToTime(AStartTime));
    FEndDateEdit->setDate(ToDate(AEndTime));
    FEndTimeEdit->setTime(ToTime(AEndTime));
}

// Date part plus time part gives the full value; this adding matches how FromDate and FromTime
// encode them.
TDateTime TKyrVexGanttTimelineEditingDialog::StartTime() const
{
    return FromDate(FStartDateEdit->date()) + FromTime(FStartTimeEdit->time());
}

TDateTime TKyrVexGanttTimelineEditingDialog::EndTime() const
{
    return FromDate(FEndDateEdit->date()) + FromTime(FEndTimeEdit->time());
}

// Keeps an edit only if the end is more than one millisecond after the start. Example: the range
// is 10:00–11:00 on one day and the end time is moved to 09:30. The check fails and all four
// pickers go back to 10:00–11:00. An end equal to the start is also rejected.
void TKyrVexGanttTimelineEditingDialog::PickerChanged()
{
    if (EndTime() > StartTime() + TKyrVexDateTime::MilliSecond) {
        FDialogStartDate = FromDate(FStartDateEdit->date());
        FDialogStartTime = FromTime(FStartTimeEdit->time());
        FDialogEndDate = FromDate(FEndDateEdit->date());
        FDialogEndTime = FromTime(FEndTimeEdit->time());
        return;
    }
    // Only the picker that moved differs from its accepted value; all four go back.
    SetTimes(FDialogStartDate + FDialogStartTime, FDialogEndDate + FDialogEndTime);
}

void TKyrVexGanttTimelineEditingDialog::SetResourceVisible(bool AValue)
{
    FResourceRow->setVisible(AValue);
}

// A custom panel goes in at index 0, above the bottom bar, with stretch 1. The previous custom
// panel is removed and hidden, not deleted. Passing the current panel again only shows it. Passing
// null shows the standard rows again.
void TKyrVexGanttTimelineEditingDialog::SetCustomContent(QWidget* APanel)
{
    auto* layout = static_cast<QVBoxLayout*>(FEditingDialog->layout());
    if (FCustomContent && FCustomContent != APanel) {
        layout->removeWidget(FCustomContent);
        FCustomContent->hide();
    }
    FCustomContent = APanel;
    if (APanel && layout->indexOf(APanel) < 0)
        layout->insertWidget(0, APanel, 1);
    if (APanel)
        APanel->show();
    FContentPanel->setVisible(!APanel);
}

// Covers the parent's whole rect, then centres the panel. For an 800×600 view the panel lands at
// (225, 150). A view smaller than the panel gives negative offsets.
void TKyrVexGanttTimelineEditingDialog::FitToView()
{
    if (QWidget* view = parentWidget())
        setGeometry(view->rect());
    FEditingDialog->move((width() - DialogWidth) / 2, (height() - DialogHeight) / 2);
}

// With no OnClose set, nothing happens; the overlay never hides itself, so closing is left to the
// callback.
void TKyrVexGanttTimelineEditingDialog::RequestClose(TCloseRequest ARequest, bool AByKey)
{
    if (OnClose)
        OnClose(ARequest, AByKey);
}

// The panel does not pass its presses on, so a press arriving here was on the dimmed background
// and counts as a cancel.
void TKyrVexGanttTimelineEditingDialog::mousePressEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    RequestClose(crCancel, false);
}

void TKyrVexGanttTimelineEditingDialog::keyPressEvent(QKeyEvent* AEvent)
{
    // Keys the controls leave alone come up here.
    switch (AEvent->key()) {
    // Escape and Enter report AByKey as true so the callback can tell them from the buttons.
    case Qt::Key_Escape:
        AEvent->accept();
        RequestClose(crCancel, true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        AEvent->accept();
        RequestClose(crAccept, true);
        return;
    default:
        // Other keys go to the base class, which passes them on to the parent view.
        QWidget::keyPressEvent(AEvent);
    }
}

void TKyrVexGanttTimelineEditingDialog::paintEvent(QPaintEvent*)
{
    // The view shows through, dimmed, so the dialog reads as modal.
    QPainter painter(this);
    // Black at alpha 64 of 255 over the whole overlay, drawn under the opaque, auto-filled panel.
    painter.fillRect(rect(), QColor(0, 0, 0, 64));
}
