/*
 * Keeps edits in a vector for posting order and a hash from key to vector index for merging; take
 * and clear always reset both together.
 */
#include "adapters/editqueue.h"

#include <utility>

void EditQueue::add(const QString& key, const Row& before, const Row& after)
{
    const auto found = m_indexByKey.constFind(key);
    if (found != m_indexByKey.cend()) {
        m_edits[found.value()].after = after;
        return;
    }
    m_indexByKey.insert(key, m_edits.size());
    m_edits.push_back({key, before, after});
}

std::vector<EditQueue::Edit> EditQueue::take()
{
    m_indexByKey.clear();
    return std::exchange(m_edits, {});
}

void EditQueue::clear()
{
    m_indexByKey.clear();
    m_edits.clear();
}
