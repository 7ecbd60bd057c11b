#pragma once
// The link between a DataSet and its listeners. A DataSource names one dataset; DataLinks attach
// to a source and hear the dataset's notifications through four virtual hooks:
//   activeChanged      the dataset opened or closed (also when a link or source is re-pointed
//                      to a dataset whose open state differs, so linking to an open table loads)
//   dataSetChanged     records changed as a whole (post, delete, cancel, EnableControls)
//   dataSetScrolled    the cursor moved by `distance` records
//   recordChanged      a field of the current record changed (null: the whole record, e.g. a
//                      change made by another client)
// Each side forgets the other when it is destroyed. Errors raised by a hook reach the caller of
// the dataset operation that raised the notification.
#include <QObject>
#include <vector>

class DataSet;
class DataSource;
class Field;

class DataLink
{
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    DataSet* dataSet() const;
    // The linked dataset is open.
    bool isActive() const;

protected:
    virtual void activeChanged() {}
    virtual void dataSetChanged() {}
    virtual void dataSetScrolled(int /*distance*/) {}
    virtual void recordChanged(Field* /*field*/) {}

private:
    friend class DataSource;
    DataSource* m_source = nullptr;
};

class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

private:
    friend class DataLink;
    friend class DataSet;
    enum class Event { ActiveChanged, DataSetChanged, DataSetScrolled, RecordChanged };

    void notify(Event event, int distance = 0, Field* field = nullptr);
    void forgetDataSet(); // the dataset is being destroyed
    void attach(DataLink* link);
    void detach(DataLink* link);

    DataSet* m_dataSet = nullptr;
    std::vector<DataLink*> m_links;
};
