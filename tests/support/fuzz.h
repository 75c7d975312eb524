#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace velmora::test {

// A damaged copy of a valid JSON text: bytes flipped, cut, doubled or spliced with JSON tokens,
// deep nesting, invalid UTF-8. The same generator state gives the same damage.
QByteArray mutateJson(const QByteArray& valid, QRandomGenerator& random);

} // namespace velmora::test
