#pragma once

// Small helpers shared by the catalogue screens' GUI tests.

#include "ui/components/data_table.h"
#include "ui/components/kpi_card.h"
#include "ui/components/management_screen.h"
#include "ui/components/searchable_field.h"
#include "ui/components/toast.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace velmora::test {

// Shows a screen at that size and waits for its first read (which starts once it is shown).
inline bool showLoaded(ui::ManagementScreen& screen, const QSize& size)
{
    screen.resize(size);
    screen.show();
    return QTest::qWaitFor([&] { return screen.isLoaded(); }, 5000);
}

// Clicks the action button of a table row (the table must be shown).
inline bool clickTableAction(ui::DataTable* table, int row, int column, const QString& actionId)
{
    table->view()->scrollTo(table->model()->index(row, column));
    const QRect r = table->actionRect(row, column, actionId);
    if (!r.isValid())
        return false;
    QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

// The visible modal dialog of the given type, if any.
template <typename D> D* visibleDialog() { return qobject_cast<D*>(QApplication::activeModalWidget()); }

inline QString toastText(QWidget* anchor)
{
    ui::Toast* t = ui::Toast::current(anchor);
    return t ? t->text() : QString();
}

inline QString kpiValue(QWidget* root, const QString& name)
{
    auto* card = root->findChild<ui::KpiCard*>(name);
    return card ? card->value() : QStringLiteral("<no card %1>").arg(name);
}

inline QStringList columnTexts(ui::DataTable* table, int column)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->cellText(r, column);
    return out;
}

inline QString labelText(QWidget* root, const QString& name)
{
    auto* l = root->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<no label %1>").arg(name);
}

// A label's text when shown, empty when hidden (the messages under form fields).
inline QString shownMessage(QWidget* root, const QString& name)
{
    auto* l = root->findChild<QLabel*>(name);
    return l && l->isVisibleTo(root) ? l->text() : QString();
}

// Types the four fields of a client or supplier form ("nomField", "emailField",
// "telephoneField", "adresseField").
inline void fillContactForm(
    QWidget* dialog, const QString& nom, const QString& email, const QString& telephone, const QString& adresse)
{
    const auto type = [dialog](const char* name, const QString& text) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    type("nomField", nom);
    type("emailField", email);
    type("telephoneField", telephone);
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("adresseField"))->setPlainText(adresse);
}

// Whether the search box shows its clear button on screen.
inline bool clearButtonShown(ui::SearchableField* field)
{
    for (auto* b : field->findChildren<QToolButton*>())
        if (b->defaultAction() == field->clearAction())
            return b->isVisible();
    return false;
}

} // namespace velmora::test
