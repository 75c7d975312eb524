#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace velmora::ui {

// The body of a screen while it reads its data or runs a long operation: a centred busy bar
// ("loadingIndicator"), optionally with a line of text under it ("loadingMessage") and a
// measured progress instead of the moving bar.
// It counts the times it was painted, so that a screen (and a test) can tell that the
// indicator reached the screen before a long read began.
class LoadingPage : public QWidget {
    Q_OBJECT
public:
    explicit LoadingPage(const QColor& color, QWidget* parent = nullptr);

    int paintCount() const { return m_paints; }

    // The line under the bar; empty hides it.
    void setMessage(const QString& text);
    QString message() const;
    // done of total; a total of 0 or less shows the moving bar again.
    void setProgress(qint64 done, qint64 total);

Q_SIGNALS:
    // The indicator was painted (reported after each paint).
    void painted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressBar* m_bar = nullptr;
    QLabel* m_message = nullptr;
    int m_paints = 0;
};

} // namespace velmora::ui
