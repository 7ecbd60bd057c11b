#pragma once
// Computed drawable pieces of the timeline and the lists that hold them: a
// cache owns its pieces, a display list points at the visible ones.

#include "timeline/gantttimelinetypes.h"

#include <QImage>
#include <QRectF>

#include <memory>
#include <vector>

class TKyrVexGanttTimelineItem;

enum TKyrVexGanttTimelineCacheItemKind {
    ikCell,
    ikItem,
    ikPositionTop,
    ikPositionBottom,
    ikGroupTop,
    ikGroupBottom,
    ikTimeLineLeft,
    ikTimeLineRight,
    ikFullDayTop,
    ikFullDayBottom,
    ikFullDayItemTop,
    ikFullDayItemBottom
};

class TKyrVexGanttTimelineCacheItem
{
public:
    static std::unique_ptr<TKyrVexGanttTimelineCacheItem> CreateCache(const QRectF& ARect, std::unique_ptr<QImage> ABitmap,
                                                                     TKyrVexGanttTimelineCacheItemKind AKind, int APosition);
    static std::unique_ptr<TKyrVexGanttTimelineCacheItem> CreateCell(const QRectF& ARect, int ACol, int ARow,
                                                                    TDateTime AStartTime, TDateTime AEndTime, int APosition);
    static std::unique_ptr<TKyrVexGanttTimelineCacheItem> CreateItem(const QRectF& ARect, int APosition,
                                                                    TKyrVexGanttTimelineItem* AItem, int AIndex);
    static std::unique_ptr<TKyrVexGanttTimelineCacheItem> CreatePosition(const QRectF& ARect, int APosition, bool ATop);
    static std::unique_ptr<TKyrVexGanttTimelineCacheItem> CreateGroup(const QRectF& ARect, int AGroup, int AStartPosition,
                                                                     int AEndPosition, bool ATop);
    static std::unique_ptr<TKyrVexGanttTimelineCacheItem> CreateTimeLine(const QRectF& ARect, double AValue, int ARow,
                                                                        bool ALeft);

    std::unique_ptr<QImage> FBitmap; // picture of the piece when it is cached as one
    QRectF FRect;                    // grid coordinates, unscrolled
    QRectF FDrawRect;                // control coordinates for the current scroll position
    TKyrVexGanttTimelineCacheItemKind FKind = ikCell;
    TKyrVexGanttTimelineItem* FItem = nullptr;
    int FGroup = -1;
    int FFullDay = -1;
    int FPosition = -1;
    double FValue = 0;
    TDateTime FStartTime = 0;
    TDateTime FEndTime = 0;
    int FRow = -1;
    int FCol = -1;
    int FIdx = -1;
    int FStartPosition = -1;
    int FEndPosition = -1;
    // Paint order of item pieces: background pieces count down from -1, the others up from 1.
    qint64 FSequence = 0;
    // Slot in the owning cache, so a piece leaves it without a search.
    int FCacheIndex = -1;
};

// Owns its pieces.
using TKyrVexGanttTimelineCache = std::vector<std::unique_ptr<TKyrVexGanttTimelineCacheItem>>;
// Points at the pieces of one cache that intersect the visible area.
using TKyrVexGanttTimelineDisplayList = std::vector<TKyrVexGanttTimelineCacheItem*>;
