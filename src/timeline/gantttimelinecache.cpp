/*
 * Builds the drawable pieces that timeline caches own: every factory starts from Piece, which sets
 * the rectangle, kind and position, and then adds the fields for its kind. Each factory returns a
 * std::unique_ptr, so the caller takes ownership and moves the piece into a cache.
 */
#include "timeline/gantttimelinecache.h"

namespace {

std::unique_ptr<TKyrVexGanttTimelineCacheItem> Piece(const QRectF& ARect, TKyrVexGanttTimelineCacheItemKind AKind,
                                                     int APosition)
{
    auto piece = std::make_unique<TKyrVexGanttTimelineCacheItem>();
    piece->FRect = ARect;
    // The draw rectangle starts equal to the unscrolled grid rectangle, until the draw position is
    // set for the current scroll offset.
    piece->FDrawRect = ARect;
    piece->FKind = AKind;
    piece->FPosition = APosition;
    return piece;
}

} // namespace

std::unique_ptr<TKyrVexGanttTimelineCacheItem> TKyrVexGanttTimelineCacheItem::CreateCache(
    const QRectF& ARect, std::unique_ptr<QImage> ABitmap, TKyrVexGanttTimelineCacheItemKind AKind, int APosition)
{
    auto piece = Piece(ARect, AKind, APosition);
    // The piece takes ownership of the bitmap, and the caller's pointer is left empty.
    piece->FBitmap = std::move(ABitmap);
    return piece;
}

std::unique_ptr<TKyrVexGanttTimelineCacheItem> TKyrVexGanttTimelineCacheItem::CreateCell(
    const QRectF& ARect, int ACol, int ARow, TDateTime AStartTime, TDateTime AEndTime, int APosition)
{
    auto piece = Piece(ARect, ikCell, APosition);
    piece->FCol = ACol;
    piece->FRow = ARow;
    piece->FStartTime = AStartTime;
    piece->FEndTime = AEndTime;
    return piece;
}

std::unique_ptr<TKyrVexGanttTimelineCacheItem> TKyrVexGanttTimelineCacheItem::CreateItem(
    const QRectF& ARect, int APosition, TKyrVexGanttTimelineItem* AItem, int AIndex)
{
    auto piece = Piece(ARect, ikItem, APosition);
    piece->FItem = AItem;
    piece->FIdx = AIndex;
    return piece;
}

std::unique_ptr<TKyrVexGanttTimelineCacheItem> TKyrVexGanttTimelineCacheItem::CreatePosition(const QRectF& ARect,
                                                                                           int APosition, bool ATop)
{
    return Piece(ARect, ATop ? ikPositionTop : ikPositionBottom, APosition);
}

std::unique_ptr<TKyrVexGanttTimelineCacheItem> TKyrVexGanttTimelineCacheItem::CreateGroup(
    const QRectF& ARect, int AGroup, int AStartPosition, int AEndPosition, bool ATop)
{
    // A group piece stores its first position both as FPosition and as FStartPosition.
    auto piece = Piece(ARect, ATop ? ikGroupTop : ikGroupBottom, AStartPosition);
    piece->FGroup = AGroup;
    piece->FStartPosition = AStartPosition;
    piece->FEndPosition = AEndPosition;
    return piece;
}

std::unique_ptr<TKyrVexGanttTimelineCacheItem> TKyrVexGanttTimelineCacheItem::CreateTimeLine(const QRectF& ARect,
                                                                                           double AValue, int ARow,
                                                                                           bool ALeft)
{
    // Time line pieces belong to a row, not to a position, so FPosition is -1.
    auto piece = Piece(ARect, ALeft ? ikTimeLineLeft : ikTimeLineRight, -1);
    piece->FValue = AValue;
    piece->FRow = ARow;
    return piece;
}
