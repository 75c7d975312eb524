#pragma once

#include <QFrame>

class QPushButton;

namespace velmora::ui {

// The thin notice under the header while the main administrator still logs in with the
// initial password: its button asks for the profile's password change.
class InitialPasswordBanner : public QFrame {
    Q_OBJECT
public:
    explicit InitialPasswordBanner(QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

Q_SIGNALS:
    void changeRequested();

private:
    QPushButton* m_button = nullptr;
};

} // namespace velmora::ui
