#pragma once

#include "records/contact.h"
#include "ui/components/record_form_dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace velmora::ui {

// "Nouveau client" / "Modifier le client": name, e-mail, telephone and address, checked with
// the client rules; an edited client also shows when it was created and modified.
class ClientFormDialog : public RecordFormDialog<Client> {
    Q_OBJECT
public:
    // A new client created from another form says so in its subtitle (and may be narrower).
    ClientFormDialog(QWidget* context, const std::optional<Client>& client, SaveFunction saveFunction,
        const QString& createSubtitle = QStringLiteral("Créez un nouveau client"), int maxWidth = 600);

protected:
    void save() override;

private:
    QLineEdit* m_nom = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_telephone = nullptr;
    QPlainTextEdit* m_adresse = nullptr;
};

} // namespace velmora::ui
