#pragma once

#include <QChar>
#include <QtGlobal>

class QKeyEvent;

namespace velmora::ui {

// A key press as a barcode scanner's burst sees it (see sales::ScanDetector): a digit it may
// have sent, its Enter, a key that leaves a burst as it is (Shift and the other modifiers: digits
// need Shift on some layouts), or any other key, which ends the burst.
struct ScanKey {
    enum Kind { Digit, Enter, Neutral, Other };
    Kind kind = Other;
    qint64 ms = 0; // the time the keyboard gave the key; the project's clock for a key a program sent
    QChar digit;
};
ScanKey scanKey(const QKeyEvent* event);

} // namespace velmora::ui
