// The drop-down itself, and the list's side of it: the values of a column, the
// opening below the filter button, and the condition a choice becomes.
#include "list/ganttlistfilterdropdown.h"

#include "list/ganttlist.h"

#include <QCollator>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {
constexpr int FilterDelay = 100;
constexpr int ListFontPixels = 16;
const QString AllText = QStringLiteral("(All)");
} // namespace

TKyrVexGanttListFilterDropDown::TKyrVexGanttListFilterDropDown(QWidget* owner)
    : QFrame(owner, Qt::Popup)
    , FListBox(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FListBox);
    FListBox->setUniformItemSizes(true);
    FFilterTimer.setInterval(FilterDelay);
    FFilterTimer.setSingleShot(true);
    connect(FListBox, &QListWidget::itemClicked, this, [this] { FFilterTimer.start(); });
    connect(&FFilterTimer, &QTimer::timeout, this, [this] { TimerFired(); });
}

void TKyrVexGanttListFilterDropDown::Fill(int column, const QStringList& values)
{
    FColumn = column;
    FListBox->clear();
    FListBox->addItems(values);
    FListBox->setCurrentRow(-1);
    QFont font = FListBox->font();
    font.setPixelSize(ListFontPixels);
    FListBox->setFont(font);
}

void TKyrVexGanttListFilterDropDown::Open(const QPoint& globalTopLeft, const QSize& size)
{
    setGeometry(QRect(globalTopLeft, size));
    show();
    FListBox->setFocus(Qt::PopupFocusReason);
    // Taking the focus makes the first row current; no value is chosen yet.
    FListBox->setCurrentRow(-1);
}

void TKyrVexGanttListFilterDropDown::TimerFired()
{
    FFilterTimer.stop();
    const QListWidgetItem* item = FListBox->currentItem();
    const QString text = item && item->isSelected() ? item->text() : QString();
    hide();
    if (OnChosen)
        OnChosen(FColumn, text);
}

// ---------------------------------------------------------------- the list's side

QStringList TKyrVexCustomGanttList::FilterValues(int column)
{
    // Collected, then sorted once: ignoring case by the collator, ties by their
    // characters, so that equal texts lie together and only those are merged.
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(GetTotalVirtualNodeCount()));
    for (int row = 0; row < GetTotalVirtualNodeCount(); ++row) {
        QString text = GetVirtualNodeFilterText(*GetNodeForRow(row), column);
        if (!text.isEmpty())
            texts.push_back(std::move(text));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts)
        keys.push_back(collator.sortKey(text));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : texts[a] < texts[b];
    });
    QStringList values{AllText};
    values.reserve(static_cast<qsizetype>(texts.size()) + 1);
    for (const std::size_t index : order)
        if (values.size() == 1 || values.back() != texts[index])
            values.push_back(texts[index]);
    return values;
}

void TKyrVexCustomGanttList::ShowFilterDropDown(int column)
{
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    if (!item || !item->Filtering().Enabled() || item->Width() < 0)
        return;
    QStringList values = FilterValues(column);
    Raise(OnNeedFilterDropDownData, column, values);
    if (!FFilterDropDown) {
        FFilterDropDown = std::make_unique<TKyrVexGanttListFilterDropDown>(this);
        FFilterDropDown->OnChosen = [this](int chosenColumn, const QString& value) { FilterChosen(chosenColumn, value); };
    }
    FFilterDropDown->Fill(column, values);
    Raise(OnCustomizeFilterListBox, column, FFilterDropDown->ListBox());
    // Below the button, 2 pixels left of it; the button of the top header, else of the bottom one.
    QRectF button;
    for (const Kind kind : {Kind::ikColumnTop, Kind::ikColumnBottom})
        for (const TKyrVexGanttListCacheItem* cell : HeaderDisplayList(kind))
            if (cell->Column == column && button.isEmpty())
                button = HeaderButtonsOf(cell->DrawRect, column).Filter;
    const QPoint at = mapToGlobal(QPointF(button.left() - 2, button.bottom())).toPoint();
    FFilterDropDown->Open(at, QSize(item->Filtering().DropDownWidth(), item->Filtering().DropDownHeight()));
}

void TKyrVexCustomGanttList::FilterChosen(int column, const QString& value)
{
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    if (!item)
        return;
    if (value == AllText) {
        RemoveFilters();
        return;
    }
    if (item->Filtering().MultiColumn())
        Filter().RemoveColumnFilter(column);
    else
        Filter().Clear();
    TKyrVexGanttListFilterData& condition = Filter().Add();
    condition.SetColumn(static_cast<qint16>(column));
    // The value means itself: "R&D" or "a*b" are no expressions here.
    QString text = value;
    bool literal = true;
    Raise(OnFilterSelect, column, text, literal);
    condition.SetCondition(text);
    condition.SetLiteral(literal);
    ApplyFilter();
}
