#pragma once
// Where the adapters layer tells an error that no caller can receive: one met in a destructor
// or in a slot that the event loop calls (a dataset writing its queued edits as it goes, say).
// The application installs a handler that shows the message where it shows errors; without
// one the message is logged as a warning. Handlers run on the thread that reports.
#include <QString>
#include <functional>

class ErrorReport
{
public:
    using Handler = std::function<void(const QString& message)>;

    // Installs `handler` (empty: log only) and returns the one it replaces.
    static Handler setHandler(Handler handler);
    static void report(const QString& message);

    // Installs a handler for its lifetime, then puts the previous one back.
    class ScopedHandler
    {
    public:
        explicit ScopedHandler(Handler handler) : m_previous(setHandler(std::move(handler))) {}
        ~ScopedHandler() { setHandler(std::move(m_previous)); }
        ScopedHandler(const ScopedHandler&) = delete;
        ScopedHandler& operator=(const ScopedHandler&) = delete;

    private:
        Handler m_previous;
    };
};
