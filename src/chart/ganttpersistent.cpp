/*
 * Implements the update bracket: nested brackets only count up, a change inside a bracket just
 * sets a flag, and the outermost EndUpdate raises DoChanged once if that flag was set.
 */
#include "chart/ganttpersistent.h"

void TKyrVexGanttPersistent::EndUpdate()
{
    // An EndUpdate with no open bracket is ignored, so the count never goes below zero.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FChangedInUpdate) {
        FChangedInUpdate = false;
        DoChanged();
    }
}

void TKyrVexGanttPersistent::Changed()
{
    if (FUpdateCount > 0)
        FChangedInUpdate = true;
    else
        DoChanged();
}

void TKyrVexGanttPersistent::Watch(std::initializer_list<TKyrVexGraphicsObject*> AObjects)
{
    for (TKyrVexGraphicsObject* object : AObjects)
        object->OnChanged = [this](QObject*) { Changed(); };
}
