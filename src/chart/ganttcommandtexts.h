// The texts of the undo history's entries, as a person reads them in a menu: the task's
// name in single quotes and dates in the given pattern (the task list's date format).
#pragma once

#include "core/datetime.h"

#include <QString>

class TKyrVexGanttCommandTexts
{
public:
    // "Move 'Design' to 25/03/2024 08:00"
    static QString Move(const QString& datePattern, const QString& name, TDateTime start);
    // "Resize 'Design' to 25/03/2024 08:00 - 27/03/2024 17:00"
    static QString Size(const QString& datePattern, const QString& name, TDateTime start, TDateTime end);
    // "Set 'Build' to 60% complete"
    static QString Progress(const QString& name, int progress);
    // "Edit 'Build'"
    static QString Edit(const QString& name);
    // "Delete 'Build'" for one task without sub-tasks, else "Delete 3 tasks"; the same
    // for the others that take whole sub-trees.
    static QString Delete(const QString& name, int count);
    static QString Cut(const QString& name, int count);
    static QString Paste(const QString& name, int count);
    static QString Insert(const QString& name, int count);
    // "Rename 'Build' to 'Build and test'"
    static QString Rename(const QString& oldName, const QString& newName);
    // "Indent 'Build'", "Outdent 'Build'", "Move 'Build' up", "Move 'Build' down",
    // "Reorder 'Build'" (dragged in the list).
    static QString Indent(const QString& name);
    static QString Outdent(const QString& name);
    static QString MoveUp(const QString& name);
    static QString MoveDown(const QString& name);
    static QString Reorder(const QString& name);
    // "Load 'plan.csv'" for a file (without its folder), else "Load " and what was loaded.
    static QString Load(const QString& fileName, const QString& what);
};
