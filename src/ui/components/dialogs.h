#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace velmora::ui {

// Every confirmation and every file chooser of the program goes through here, so that
// tests can answer them in advance. A pre-answer is used once, in the order given; without
// one the real dialog is shown.
class Dialogs {
public:
    struct Request {
        QString kind; // "confirm", "open", "save", "folder"
        QString title;
        QString message;
        QString confirmLabel;
    };

    // Modal two-button confirmation that cannot be dismissed: true for the confirm button.
    static bool confirm(
        QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel, const QColor& confirmColor);
    // Same, but a click beside it or Escape closes it without an answer.
    static std::optional<bool> confirmDismissible(
        QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel, const QColor& confirmColor);
    // The system file choosers; an empty text when cancelled.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // The system folder chooser (answered in tests by setNextFileName); empty when cancelled.
    static QString folderName(QWidget* parent, const QString& caption, const QString& dir);

    // Test hooks.
    static void setNextAnswer(bool answer);
    static void setNextDismissed(); // the next dismissible confirmation is closed without answer
    static void setNextFileName(const QString& path); // empty: the chooser is cancelled
    static int pendingAnswers();
    static void clear();
    static const std::optional<Request>& lastRequest();
    static int requestCount();
};

} // namespace velmora::ui
