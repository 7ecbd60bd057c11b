// Class tables of the fill, stroke and font values of the project model's looks
// (model/graphicsvalues.h): every member is written and read back.
#pragma once

#include "model/graphicsvalues.h"

class TKyrVexClassInfo;
const TKyrVexClassInfo& KyrVexFillClass();
const TKyrVexClassInfo& KyrVexStrokeClass();
const TKyrVexClassInfo& KyrVexFontClass();
