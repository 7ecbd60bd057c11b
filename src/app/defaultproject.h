// The project the main window's chart starts with, before any table is loaded.
#pragma once

class TKyrVexGanttProject;

// Default states, Monday to Friday 08:00-17:00, and "Task 1" with two sub-tasks.
void KyrVexFillDefaultProject(TKyrVexGanttProject& project);
