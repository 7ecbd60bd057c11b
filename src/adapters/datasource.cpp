/*
 * Keeps the two-way pointers between DataLinks, a DataSource and its DataSet in step. A link
 * registers in its source's m_links through setDataSource, and a source registers with its dataset
 * through attachSource; the dataset then calls notify, which passes one event to the hooks of the
 * attached links. Both setters compare the open state before and after re-pointing and raise
 * activeChanged only when it differs. On destruction each side clears the other's pointer to it,
 * so neither calls into a destroyed object.
 */
#include "adapters/datasource.h"

#include "adapters/dataset.h"

#include <QPointer>
#include <algorithm>

DataLink::~DataLink()
{
    if (m_source)
        m_source->detach(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    const bool wasActive = isActive();
    if (m_source)
        m_source->detach(this);
    m_source = source;
    if (m_source)
        m_source->attach(this);
    if (isActive() != wasActive)
        activeChanged();
}

DataSet* DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool DataLink::isActive() const
{
    const DataSet* set = dataSet();
    return set && set->isActive();
}

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    const bool wasActive = m_dataSet && m_dataSet->isActive();
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = nullptr;
    // The links are moved out and the member cleared, and each link's m_source is nulled before
    // its hook runs, so neither a hook nor a link's destructor detaches from this dying source.
    const std::vector<DataLink*> links = std::move(m_links);
    m_links.clear();
    for (DataLink* link : links) {
        link->m_source = nullptr;
        // The links go from active to inactive only if the dataset was open, so otherwise nothing
        // is raised.
        if (wasActive)
            link->activeChanged();
    }
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    const bool wasActive = m_dataSet && m_dataSet->isActive();
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachSource(this);
    if ((m_dataSet && m_dataSet->isActive()) != wasActive)
        notify(Event::ActiveChanged);
}

// Unlike setDataSet, this calls nothing on the dataset and raises no event to the links.
void DataSource::forgetDataSet()
{
    m_dataSet = nullptr;
}

void DataSource::attach(DataLink* link)
{
    m_links.push_back(link);
}

void DataSource::detach(DataLink* link)
{
    // Removes every occurrence of the link; removing a link that is not attached changes nothing.
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void DataSource::notify(Event event, int distance, Field* field)
{
    // A hook may re-point links or destroy this source; call only links still attached.
    const QPointer<DataSource> self(this);
    const std::vector<DataLink*> links = m_links;
    for (DataLink* link : links) {
        if (!self)
            return;
        if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
            continue;
        switch (event) {
        case Event::ActiveChanged:
            link->activeChanged();
            break;
        case Event::DataSetChanged:
            link->dataSetChanged();
            break;
        case Event::DataSetScrolled:
            link->dataSetScrolled(distance);
            break;
        case Event::RecordChanged:
            link->recordChanged(field);
            break;
        }
    }
}
