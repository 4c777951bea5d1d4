#pragma once

// An object that runs a function when it gets a QEvent::User event: a test's way to throw
// from inside an event handler, where the application object's guard must catch it.

#include <functional>
#include <new>
#include <stdexcept>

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

// What the tests' tables throw: 0 an allocation failure, 1 std::runtime_error("Lesefehler
// 42"), anything else something that is no std::exception.
inline std::function<void()> throwing(int kind)
{
    return [kind] {
        if (kind == 0)
            throw std::bad_alloc();
        if (kind == 1)
            throw std::runtime_error("Lesefehler 42");
        throw 42;
    };
}

} // namespace lum::test
