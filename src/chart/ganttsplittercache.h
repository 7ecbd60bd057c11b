// The ghost bar of a splitter in the once style: a plain control beside the splitter,
// with its bounds, that follows the mouse during a drag and shows the pressed colours
// (a solid grey fill when the pressed fill is switched off). It takes no input.
#pragma once

#include "graphics/customcontrol.h"

class TKyrVexCustomGanttSplitterAppearance;

class TKyrVexGanttSplitterCache : public TKyrVexCustomControl
{
    Q_OBJECT
public:
    // AAppearance must outlive the ghost (the splitter owns both).
    TKyrVexGanttSplitterCache(QWidget* AParent, const TKyrVexCustomGanttSplitterAppearance& AAppearance);

protected:
    void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect) override;

private:
    const TKyrVexCustomGanttSplitterAppearance& FAppearance;
};
