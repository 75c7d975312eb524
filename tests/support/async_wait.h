#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTest>

#include <functional>
#include <optional>

namespace velmora::test {

// Starts an asynchronous operation that reports to a callback and spins the event loop until it
// has, or until timeoutMs. call receives a context object and the callback to hand over.
template <typename T>
std::optional<T> waitFor(const std::function<void(QObject*, std::function<void(T)>)>& call, int timeoutMs = 60000)
{
    std::optional<T> result;
    QObject context;
    call(&context, [&result](T value) { result = std::move(value); });
    QDeadlineTimer deadline(timeoutMs);
    while (!result && !deadline.hasExpired())
        QTest::qWait(5);
    return result;
}

} // namespace velmora::test
