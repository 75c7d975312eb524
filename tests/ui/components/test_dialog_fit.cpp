// The dialogs of the screens at 1366 x 768: the box inside the window, the main button in view,
// every field's label in view when the field is reached with Tab, no large empty body, and the
// sale picker of a new payment showing at least eight rows.
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/catalogue/categorie_management.h"
#include "ui/catalogue/fournisseur_management.h"
#include "ui/catalogue/produit_management.h"
#include "ui/catalogue/stock_management.h"
#include "ui/components/dialogs.h"
#include "ui/components/form_dialog.h"
#include "ui/components/overlay_dialog.h"
#include "ui/components/searchable_field.h"
#include "ui/expenses/depense_management.h"
#include "ui/requests/demande_management.h"
#include "ui/sales/client_management.h"
#include "ui/sales/paiement_form_dialog.h"
#include "ui/sales/paiement_management.h"
#include "ui/sales/sales_gui.h"
#include "ui/sales/vente_management.h"
#include "ui/sales/vente_picker_dialog.h"
#include "ui/settings/settings_page.h"
#include "ui/ui_setup.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::visibleDialog;

namespace {

// Every screen and window here is shown at this size, and each box check compares a dialog's box
// geometry against a rectangle of this size placed at (0, 0).
const QSize kWindow(1366, 768);

// Turns a data-row key into a new screen of that kind. An unknown key gives nullptr, which the
// caller's QVERIFY(shown) reports as a failure instead of a crash.
std::unique_ptr<ManagementScreen> screenNamed(const QString& name)
{
    if (name == QLatin1String("depenses"))
        return std::make_unique<DepenseManagement>();
    if (name == QLatin1String("categories"))
        return std::make_unique<CategorieManagement>();
    if (name == QLatin1String("produits"))
        return std::make_unique<ProduitManagement>();
    if (name == QLatin1String("fournisseurs"))
        return std::make_unique<FournisseurManagement>();
    if (name == QLatin1String("stock"))
        return std::make_unique<StockManagement>();
    if (name == QLatin1String("clients"))
        return std::make_unique<ClientManagement>();
    if (name == QLatin1String("ventes"))
        return std::make_unique<VenteManagement>();
    if (name == QLatin1String("paiements"))
        return std::make_unique<PaiementManagement>();
    if (name == QLatin1String("demandes"))
        return std::make_unique<DemandeManagement>();
    return nullptr;
}

// r inside the dialog's own coordinates.
QRect rectIn(QWidget* dialog, QWidget* w) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); }

// The label written just above a field in its layout (label, field, message), if any.
QLabel* labelAbove(QWidget* field)
{
    // Only the field's own parent widget is searched, but findChildren is recursive, so layouts
    // nested inside other layouts are found too.
    QWidget* parent = field->parentWidget();
    if (!parent)
        return nullptr;
    const QList<QLayout*> layouts = parent->findChildren<QLayout*>();
    for (QLayout* layout : layouts) {
        // indexOf gives -1 when this layout does not hold the field and 0 when the field comes
        // first. Both fail at > 0, so a field with nothing before it has no label. With items
        // label, field, message, the field is at 1 and item 0 is its label. The first layout where
        // the field is past index 0 decides the result: the item before it is returned only if it
        // is a QLabel, otherwise nullptr.
        const int at = layout->indexOf(field);
        if (at > 0)
            if (QLayoutItem* item = layout->itemAt(at - 1))
                return qobject_cast<QLabel*>(item->widget());
    }
    return nullptr;
}

// The body of the dialog: its scroll area whose viewport shows the fields or cards.
QScrollArea* bodyOf(QWidget* dialog)
{
    // A scroll area counts only if it is visible and its inner widget exists and is visible. The
    // first match in findChildren order is the body; nullptr when none matches.
    for (QScrollArea* area : dialog->findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget() && area->widget()->isVisible())
            return area;
    return nullptr;
}

// A widget is shown whole in the body's viewport.
bool wholeInView(QScrollArea* body, QWidget* w)
{
    // The widget's origin is mapped into viewport coordinates, so a widget scrolled above the top
    // gets a negative y. contains() needs the whole rectangle, so a widget that is only partly
    // clipped counts as out of view.
    const QRect r(w->mapTo(body->viewport(), QPoint(0, 0)), w->size());
    return body->viewport()->rect().contains(r);
}

} // namespace

// Checks at 1366 x 768 that each screen's dialog fits the window, that the shop editor keeps its
// save button outside its scrolling body, and that the sale picker shows at least eight whole
// rows.
class TestDialogFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test function.
    void initTestCase() { setupApplication(*qApp); }
    // Runs before every test function and every data row, so each one starts with the Dialogs
    // state cleared.
    void init() { Dialogs::clear(); }

    // Each row gives a screenNamed key, the action that opens the dialog, and the objectName of
    // the button that must stay visible inside the box.
    void dialogsFitTheWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action"); // "add", or a row action on the first row
        QTest::addColumn<QString>("mainButton");
        QTest::newRow("new expense") << "depenses"
                                     << "add"
                                     << "saveButton";
        QTest::newRow("new category") << "categories"
                                      << "add"
                                      << "saveButton";
        QTest::newRow("new product") << "produits"
                                     << "add"
                                     << "saveButton";
        QTest::newRow("product details") << "produits"
                                         << "details"
                                         << "modifierButton";
        QTest::newRow("new supplier") << "fournisseurs"
                                      << "add"
                                      << "saveButton";
        QTest::newRow("new stock purchase") << "stock"
                                            << "add"
                                            << "saveButton";
        QTest::newRow("new client") << "clients"
                                    << "add"
                                    << "saveButton";
        QTest::newRow("new sale") << "ventes"
                                  << "add"
                                  << "saveButton";
        QTest::newRow("sale editor") << "ventes"
                                     << "edit"
                                     << "saveButton";
        QTest::newRow("sale details") << "ventes"
                                      << "details"
                                      << "printButton";
        QTest::newRow("new payment") << "paiements"
                                     << "add"
                                     << "saveButton";
        QTest::newRow("payment details") << "paiements"
                                         << "details"
                                         << "modifierButton";
        QTest::newRow("new request") << "demandes"
                                     << "add"
                                     << "saveButton";
    }
    // Seeds one row on each list the actions need, opens the dialog, lets its box settle, then
    // checks the box, the main button, the body height and, for forms, every field reached with
    // Tab.
    void dialogsFitTheWindow()
    {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, mainButton);
        test::TestEnv env;
        // One client, one product, one sale of 17500 and one payment of 5000 against it. The
        // "details" and "edit" rows then have a first row to act on, and a new payment has a sale
        // to choose.
        const qint64 awa = test::addClient(QStringLiteral("Awa Ouédraogo"), QStringLiteral("70112233"));
        test::addProduit(QStringLiteral("Riz parfumé 25 kg"), 17500, 40);
        const qint64 vente = test::addVente(awa, 17500, Clock::now());
        test::addPayment(vente, 5000, Clock::now(), QStringLiteral("Paiement Espèces"));

        std::unique_ptr<ManagementScreen> shown = screenNamed(screen);
        QVERIFY(shown);
        QVERIFY(test::showLoaded(*shown, kWindow));
        // "add" sends Ctrl+N to the screen. Any other action runs the named row action on row 0
        // through the table, and that call must report success.
        if (action == QLatin1String("add"))
            QTest::keyClick(shown.get(), Qt::Key_N, Qt::ControlModifier);
        else
            QVERIFY(shown->table()->trigger(0, action));
        auto* dialog = visibleDialog<OverlayDialog>();
        QVERIFY(dialog);
        // The wait and the processEvents after it let the box take its laid-out size before its
        // geometry is read.
        QTest::qWait(20); // the box follows its laid-out content
        QApplication::processEvents();

        // The box, and the main button in it, inside the window.
        const QRect box = dialog->box()->geometry();
        // On failure the message prints the box's position and size.
        QVERIFY2(QRect(QPoint(0, 0), kWindow).contains(box),
            qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        auto* main = dialog->findChild<QPushButton*>(mainButton);
        QVERIFY(main);
        QVERIFY(main->isVisible());
        // rectIn maps the button into the dialog's coordinates, the same space as the box
        // geometry, so a button cut off by the box's edge fails here.
        QVERIFY(box.contains(rectIn(dialog, main)));

        QScrollArea* body = bodyOf(dialog);
        QVERIFY(body);
        QWidget* inner = body->widget();
        // When the inner widget's height depends on its width, as with wrapped text, its height at
        // the viewport's width is used; otherwise its size hint.
        const int content
            = inner->hasHeightForWidth() ? inner->heightForWidth(body->viewport()->width()) : inner->sizeHint().height();
        // The check runs only when the content fits. Content taller than the viewport scrolls, so
        // no empty space is measured. With 400 px of content, a 424 px viewport passes and a 430
        // px viewport fails.
        const int viewport = body->viewport()->height();
        // No large empty body: a body that holds its whole content is about as tall as it.
        if (content <= viewport)
            QVERIFY2(viewport - content <= 24,
                qPrintable(QStringLiteral("%1 px of body for %2 px of content").arg(viewport).arg(content)));

        // Every field reached with Tab is in view with its label.
        if (auto* form = qobject_cast<FormDialog*>(dialog)) {
            // fieldOrder is the Tab order. The first field must receive focus within one second of
            // the dialog opening.
            const QList<QWidget*> fields = form->fieldOrder();
            QVERIFY(!fields.isEmpty());
            QVERIFY(QTest::qWaitFor([&] { return fields.first()->hasFocus(); }, 1000));
            for (int i = 0; i < fields.size(); ++i) {
                QWidget* field = fields.at(i);
                // Tab is sent from whatever has focus now, so a skipped field does not stop the
                // walk. The next field is compared against wherever focus actually lands.
                if (i > 0) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    if (!field->hasFocus())
                        continue; // a field that takes no focus now (a disabled one)
                }
                // This is checked after focus arrives, so it passes only if reaching a field
                // scrolls it fully into view. Its label is checked as well when labelAbove finds
                // one.
                QVERIFY2(wholeInView(body, field), qPrintable(field->objectName()));
                if (QLabel* label = labelAbove(field))
                    QVERIFY2(wholeInView(body, label), qPrintable(label->text()));
            }
        }
        // Rejecting the dialog closes it before the next data row.
        dialog->done(QDialog::Rejected);
    }

    // The shop editor: the whole form does not fit; "Enregistrer" stays in view under it.
    void shopEditorKeepsItsSaveButtonInView()
    {
        test::TestEnv env;
        // A plain top-level widget at window size holds the settings page, so the modal's box is
        // measured against that window.
        QWidget window;
        window.resize(kWindow);
        auto* page = new SettingsPage(&window);
        page->resize(kWindow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        page->openEditBoutiqueModal();
        auto* dialog = visibleDialog<OverlayDialog>();
        QVERIFY(dialog);
        QApplication::processEvents();
        const QRect box = dialog->box()->geometry();
        QVERIFY(QRect(QPoint(0, 0), kWindow).contains(box));
        auto* save = dialog->findChild<QPushButton*>(QStringLiteral("saveBoutiqueButton"));
        QVERIFY(save && save->isVisible());
        QVERIFY(box.contains(rectIn(dialog, save)));
        QScrollArea* body = bodyOf(dialog);
        QVERIFY(body);
        // Neither widget contains the other, so the save button sits outside the scroll area and
        // stays put while the fields scroll.
        QVERIFY(!save->isAncestorOf(body) && !body->isAncestorOf(save)); // not scrolled away with the fields
        // A scroll maximum above zero shows that the form is taller than its body.
        QVERIFY(body->verticalScrollBar()->maximum() > 0);
        dialog->done(QDialog::Rejected);
    }

    // Seventy-two open sales: the picker shows eight of them whole at once.
    void salePickerShowsEightRows()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa Ouédraogo"), QStringLiteral("70112233"));
        // 72 sales of 1000 to 1071, dated 0 to 71 days back.
        for (int i = 0; i < 72; ++i)
            test::addVente(awa, 1000 + i, Clock::now().addDays(-i));
        PaiementManagement screen;
        QVERIFY(test::showLoaded(screen, kWindow));
        QTest::keyClick(&screen, Qt::Key_N, Qt::ControlModifier);
        auto* form = visibleDialog<PaiementFormDialog>();
        QVERIFY(form);
        // Clicking the sale selector in the payment form opens the picker on top of it.
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("venteSelector")), Qt::LeftButton);
        auto* picker = visibleDialog<VentePickerDialog>();
        QVERIFY(picker);
        QApplication::processEvents();
        QVERIFY(QRect(QPoint(0, 0), kWindow).contains(picker->box()->geometry()));
        QTableView* view = picker->table()->view();
        QCOMPARE(view->model()->rowCount(), 72);
        int whole = 0;
        // A row counts only when the rectangle of its column-0 cell lies wholly inside the
        // viewport. A row cut off at the bottom does not count.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))))
                ++whole;
        QVERIFY2(whole >= 8, qPrintable(QStringLiteral("%1 rows shown whole").arg(whole)));
        // The picker is closed first, then the form under it.
        picker->done(QDialog::Rejected);
        form->done(QDialog::Rejected);
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDialogFit)
#include "test_dialog_fit.moc"
