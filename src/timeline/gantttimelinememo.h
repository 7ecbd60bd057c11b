#pragma once
// The inplace editor the timeline opens over an item when no other editor is
// asked for: a multi-line text editor that knows its view. Escape cancels and
// F2 accepts (both swallow the key and tell the view a key closed it); losing
// the focus accepts. The view, never the memo, decides when it goes, and it
// goes by deleteLater, so closing from inside the memo's own event is safe.

#include <QPlainTextEdit>
#include <QPointer>

class TKyrVexCustomGanttTimeline;

class TKyrVexGanttTimelineMemo : public QPlainTextEdit
{
    Q_OBJECT
    // Every inplace editor is filled and read through a property named "text".
    Q_PROPERTY(QString text READ Text WRITE SetText)

public:
    explicit TKyrVexGanttTimelineMemo(TKyrVexCustomGanttTimeline* AView);

    TKyrVexCustomGanttTimeline* GanttTimeline() const { return FView; }
    QString Text() const { return toPlainText(); }
    // Replaces the text and puts the caret after its last character.
    void SetText(const QString& AValue);
    // A closed memo waits for its deferred deletion and may outlive its view: it no
    // longer speaks to it.
    void Detach() { FView = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    QPointer<TKyrVexCustomGanttTimeline> FView;
};
