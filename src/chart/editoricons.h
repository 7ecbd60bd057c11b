// The pictures of the editor's add and remove buttons: 24 x 24 vector drawings in the
// accent colour, rendered for a device pixel ratio so they stay sharp on dense screens.
#pragma once

#include <QIcon>

class TKyrVexEditorIcons
{
public:
    static constexpr int Size = 24;

    // A ring with a plus sign.
    static QIcon AddDependency(qreal devicePixelRatio);
    // A ring with a minus sign.
    static QIcon RemoveDependency(qreal devicePixelRatio);
};
