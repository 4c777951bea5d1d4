#pragma once

// An object that runs a function when it gets a QEvent::User event: a test's way to throw
// from inside an event handler, where the application object's guard must catch it.

#include <functional>

#include <QEvent>
#include <QObject>

namespace lum::test {

class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> what = {}) : what(std::move(what)) {}

    std::function<void()> what;

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User && what)
            what();
        return QObject::event(e);
    }
};

} // namespace lum::test
