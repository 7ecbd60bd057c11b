// The project a chart shows when none is assigned. It is a plain project; the chart owns
// it and frees it with itself.
#pragma once

#include "model/ganttproject.h"

class TKyrVexGanttDefaultProject : public TKyrVexGanttProject
{
};
