// Dependencies of a task on its predecessors.
//
// A dependency names its predecessor by reference and by WBS text. The predecessor keeps
// a successor list of the dependencies that point at it, so removing a task costs its
// in-degree, not a sweep of the tree. A dependency never points at its own task.
#pragma once

#include "model/ganttduration.h"
#include "model/ownedcollection.h"

#include <QString>
#include <QtGlobal>

class TKyrVexGanttTask;
class TKyrVexGanttTaskDependencies;

enum class TKyrVexGanttTaskDependencyType { gtdFinishToStart, gtdFinishToFinish, gtdStartToFinish, gtdStartToStart };

class TKyrVexGanttTaskDependency : public TKyrVexCollectionItem, private TKyrVexGanttDurationOwner
{
public:
    explicit TKyrVexGanttTaskDependency(TKyrVexGanttTaskDependencies* collection);

    // Copies type, delay, target and WBS text (the target's current WBS when it has one).
    void Assign(const TKyrVexGanttTaskDependency& source);

    TKyrVexGanttTaskDependencyType DependencyType() const { return FDependencyType; }
    void SetDependencyType(TKyrVexGanttTaskDependencyType value);
    const TKyrVexGanttDuration& Delay() const { return FDelay; }
    TKyrVexGanttDuration& Delay() { return FDelay; }
    // Copies value and type into the owned delay, without a report.
    void SetDelay(const TKyrVexGanttDuration& value);
    TKyrVexGanttTask* DependsOnTask() const { return FDependsOnTask; }
    // Refused for the current target, for the owning task and for a target that would close
    // a cycle (its dates depend on this task, or it is an ancestor or descendant).
    void SetDependsOnTask(TKyrVexGanttTask* task);
    // The predecessor's current WBS while it is linked, else the stored text.
    QString DependsOnWBS() const;
    // Links to the task of that WBS in the project; a text naming the owning task, a task
    // that would close a cycle, or nothing keeps the text and leaves the target nil.
    void SetDependsOnWBS(const QString& value);
    // Keeps the text without looking for its task and unlinks, without a report: readers
    // store every text first and then link them all at once (TKyrVexGanttDependencyLinker).
    void SetDependsOnText(const QString& value);
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }
    // This dependency currently fixes its task's start (set by the scheduler).
    bool Active() const { return FActive; }

    TKyrVexGanttTask* OwnerTask() const;
    TKyrVexGanttTaskDependencies* Collection() const { return FCollection; }

private:
    friend class TKyrVexGanttTaskDependencies;
    friend class TKyrVexGanttTask;
    friend class TKyrVexGanttScheduler;

    const TKyrVexGanttWorkTime* DurationWorkTime() const override;
    void OwnedDurationChanged(TKyrVexGanttDuration& duration) override;
    // Moves the link (and the successor-list entry) without any report. The text is kept
    // only while unlinked: unlinking stores the WBS the old target has then.
    void LinkTarget(TKyrVexGanttTask* target);
    // Unlinks a dependency that is about to go, without keeping a text.
    void DropLink();
    // A target that is the owning task, or that would close a cycle, is not linked.
    bool IsAcceptableTarget(const TKyrVexGanttTask* target) const;
    void ReportChanged();

    TKyrVexGanttTaskDependencies* FCollection;
    TKyrVexGanttTaskDependencyType FDependencyType = TKyrVexGanttTaskDependencyType::gtdFinishToStart;
    TKyrVexGanttTask* FDependsOnTask = nullptr;
    TKyrVexGanttDuration FDelay;
    // The WBS text while there is no target (a linked one reads its target's, so a million
    // links hold no text each).
    QString FDependsOnWBS;
    qintptr FTag = 0;
    bool FActive = false;
    // Position of this dependency in its target's successor list.
    int FSuccessorSlot = -1;
};

class TKyrVexGanttTaskDependencies : public TKyrVexOwnedCollection<TKyrVexGanttTaskDependency>
{
public:
    explicit TKyrVexGanttTaskDependencies(TKyrVexGanttTask* task = nullptr);
    // Unlinks what is still linked (a list used on its own, such as an editor's copy).
    ~TKyrVexGanttTaskDependencies();

    // Appends a blank dependency without a report.
    TKyrVexGanttTaskDependency* Add();
    TKyrVexGanttTaskDependency* Insert(int index);
    void Delete(int index);
    void Clear();
    // Copies every dependency (same targets), without a report.
    void Assign(const TKyrVexGanttTaskDependencies& source);

    // Appends a dependency on task (nil allowed), then reports it as changed.
    TKyrVexGanttTaskDependency* AddDependency(TKyrVexGanttTask* task, TKyrVexGanttTaskDependencyType type,
                                              double delayValue, TKyrVexGanttDurationType delayType);

    TKyrVexGanttTask* Task() const { return FTask; }

protected:
    friend class TKyrVexGanttTaskDependency;
    virtual void DoInternalTaskDependencyChanged(TKyrVexGanttTaskDependency* dependency);

private:
    TKyrVexGanttTask* FTask;
};
