#pragma once

#include <QFrame>
#include <QPointer>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace velmora::ui {

// The transient message at the bottom of the window: green for a success, red for an error,
// dark grey for a plain notice, orange for a warning, gone after its duration. One is shown at a time per window; a new one
// replaces it. Tests find it as the window's child named "toast" and read text().
class Toast : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Success, Error, Info, Warning };

    static Toast* success(QWidget* anchor, const QString& text, int ms = 4000);
    static Toast* error(QWidget* anchor, const QString& text, int ms = 4000);
    static Toast* info(QWidget* anchor, const QString& text, int ms = 4000);
    static Toast* warning(QWidget* anchor, const QString& text, int ms = 4000);
    static Toast* show(QWidget* anchor, Kind kind, const QString& text, int ms);
    // A failed action, in red: "{action}: {error}" (an exception's text by errorMessage).
    static Toast* failure(QWidget* anchor, const QString& action, const QString& error, int ms = 4000);
    static Toast* failure(QWidget* anchor, const QString& action, const std::exception& error, int ms = 4000);
    // Removes the window's transient message, if any.
    static void clearAll(QWidget* anchor);
    // The message shown in the anchor's window, or nullptr.
    static Toast* current(QWidget* anchor);

    // A text button at the right of the message ("toastAction"); clicking it runs then (when
    // given) and closes the message.
    void setAction(const QString& text, std::function<void()> then = {});

    QString text() const;
    Kind kind() const { return m_kind; }
    int duration() const { return m_duration; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Toast(QWidget* window, Kind kind, const QString& text, int ms);
    void place();

    Kind m_kind;
    int m_duration;
    QLabel* m_label = nullptr;
    QPushButton* m_action = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace velmora::ui
