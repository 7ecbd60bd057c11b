#pragma once
// What the list needs of an inline editor, whatever control it is: its widget, its
// text, where the caret goes, and how Enter and the loss of focus close it. The keys
// that close an editor and its loss of focus reach the list through an event filter
// the list installs on the widget, so an editor needs no link back to the list.
//
// An editor "class" is a factory: it makes an editor whose widget the parent owns.

#include <QString>
#include <QWidget>
#include <functional>

class TKyrVexGanttListInplaceEditor {
public:
    virtual ~TKyrVexGanttListInplaceEditor() = default;

    virtual QWidget& Widget() = 0;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    // False when there is no text to store (a combo box with no item chosen).
    virtual bool HasText() const { return true; }
    // Where the caret goes once the editor has the focus.
    virtual void PlaceCaret() {}
    // Whether Enter with these modifiers closes the editor (a memo keeps Ctrl+Enter).
    virtual bool EnterCloses(Qt::KeyboardModifiers) const { return true; }
    // Whether losing the focus commits.
    virtual bool CommitsOnFocusLoss() const { return true; }
    // The height the editor keeps over a cell, -1 to take the cell's.
    virtual int OwnHeight() const { return -1; }
};

using TKyrVexGanttListInplaceEditorClass = std::function<TKyrVexGanttListInplaceEditor*(QWidget* parent)>;

// The class of an editor type constructible from its parent widget.
template <typename Editor> TKyrVexGanttListInplaceEditorClass KyrVexGanttListEditorClass()
{
    return [](QWidget* parent) -> TKyrVexGanttListInplaceEditor* { return new Editor(parent); };
}
