#pragma once
// The built-in editing dialog of the timeline, laid over the view: a
// background covering the view (a press on it cancels) with a 350 × 300 panel
// centred on it. Rows 15 pixels apart, each led by a grey label 100 wide:
// "Start Time" and "End Time" with a date and a time picker, "Resource" with a
// drop-down list, "Title" with a one-line edit, "Text" with a "Full Day" check
// box and a multi-line editor below; a bottom bar 37 high with "Remove" at the
// left and "OK" and "Cancel" at the right. Escape cancels and Enter accepts.
//
// The four pickers never leave the end at or before the start (plus one
// millisecond): such a change puts the picker back to its last accepted value.
// The dialog only holds and checks values; the view fills it, reads it and
// decides what a close does. An owner may put its own content panel in place
// of the rows.

#include "core/datetime.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

class TKyrVexGanttTimelineEditingDialog : public QWidget
{
    Q_OBJECT

public:
    // How the dialog asks to be closed: accepted, cancelled, or cancelled after removing the item.
    enum TCloseRequest { crAccept, crCancel, crRemove };
    using TCloseEvent = std::function<void(TCloseRequest ARequest, bool AByKey)>;

    explicit TKyrVexGanttTimelineEditingDialog(QWidget* AView);

    // Sets the four pickers and remembers them as the accepted values.
    void SetTimes(TDateTime AStartTime, TDateTime AEndTime);
    // The pickers' date plus time of day.
    TDateTime StartTime() const;
    TDateTime EndTime() const;
    // Hides the resource row (the rows below move up) or shows it again.
    void SetResourceVisible(bool AValue);
    // Places the panel in the middle of the background and the background over the whole view.
    void FitToView();
    // An owner's panel in place of the built-in rows, or (null) the rows again. The panel becomes
    // the dialog's child; the hidden rows keep the values they were filled with.
    void SetCustomContent(QWidget* APanel);
    QWidget* CustomContent() const { return FCustomContent; }

    TCloseEvent OnClose;

    // The controls, for the view to fill and read and for owners to adjust.
    QFrame* FEditingDialog;
    QWidget* FContentPanel;
    QWidget* FBottomPanel;
    QLabel* FStartTimeLabel;
    QDateEdit* FStartDateEdit;
    QTimeEdit* FStartTimeEdit;
    QLabel* FEndTimeLabel;
    QDateEdit* FEndDateEdit;
    QTimeEdit* FEndTimeEdit;
    QLabel* FResourceLabel;
    QComboBox* FResourcesComboBox;
    QLabel* FTitleLabel;
    QLineEdit* FTitleEdit;
    QLabel* FTextLabel;
    QCheckBox* FFullDayCheckBox;
    QPlainTextEdit* FTextMemo;
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;
    QPushButton* FButtonRemove;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    // A picker changed: keep the change when the end stays after the start, else undo it.
    void PickerChanged();
    void RequestClose(TCloseRequest ARequest, bool AByKey);

    // The last accepted picker values.
    TDateTime FDialogStartDate = 0;
    TDateTime FDialogEndDate = 0;
    TTime FDialogStartTime = 0;
    TTime FDialogEndTime = 0;
    QWidget* FResourceRow;
    QPointer<QWidget> FCustomContent;
};
