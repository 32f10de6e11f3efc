#pragma once

class QString;

// Sink of the link layer's status texts. setStatusText may be called from any
// thread; the implementation hands the text over to the GUI thread. Holders
// keep a plain, non-owning pointer and never destroy a sink through it.
class ICommStatus
{
public:
    virtual void setStatusText(const QString &text) = 0;
};
