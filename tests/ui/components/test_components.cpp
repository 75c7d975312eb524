/*
 * Exercises the shared UI components through QtTest against one exposed host window, which is
 * sized 1366 by 768 in initTestCase and serves as parent for modals, toasts and dialogs. cleanup
 * runs after every test and data row: it empties the Dialogs pre-answer queue and removes toasts,
 * so no state leaks into the next test. A test that opens a blocking modal must first register a
 * callback with test::onNextModal, because the call does not return until that callback presses a
 * button. Other tests send synthetic key, mouse, wheel and tooltip events and observe the results
 * through QSignalSpy.
 */
#include "support/modal_driver.h"
#include "ui/components/chip.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/data_table.h"
#include "ui/components/date_button.h"
#include "ui/components/date_range_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/elided_label.h"
#include "ui/components/filter_panel.h"
#include "ui/components/fit_label.h"
#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/pager.h"
#include "ui/components/refresh_control.h"
#include "ui/components/searchable_field.h"
#include "ui/components/toast.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>

using namespace velmora;
using namespace velmora::ui;

// QtTest runs each private slot as one test. A slot ending in _data supplies rows to the slot of
// the same name, which reads them with QFETCH and runs once per row.
class TestComponents : public QObject {
    Q_OBJECT
private:
    // Returns a raw pointer. The widget stays owned by m_host for the whole test run.
    QWidget* host() { return m_host.get(); }
    // Created once in initTestCase and destroyed with the test object. The sizes asserted in
    // customDialogKeepsItsBoxWithinBounds are derived from its 1366 by 768 size.
    std::unique_ptr<QWidget> m_host;

private Q_SLOTS:
    // Runs once, before the first test. QTEST_MAIN builds a QApplication here, so the cast to
    // QApplication succeeds.
    void initTestCase()
    {
        setupApplication(*qobject_cast<QApplication*>(qApp));
        m_host = std::make_unique<QWidget>();
        // A fixed size gives the geometry checks known numbers: the "too large" dialog row is 85%
        // of exactly this size.
        m_host->resize(1366, 768);
        m_host->show();
        // Geometry, grabs and tooltip positions are meaningful only once the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup()
    {
        // Unused pre-answers would otherwise make a later confirm return at once, without showing
        // its modal.
        Dialogs::clear();
        Toast::clearAll(host());
    }

    // The real confirmation: neither Escape nor a click beside the box closes it; the
    // buttons answer.
    void customConfirmAnswersThroughItsButtons_data()
    {
        // The text of the button to press; each row also gives the answer customConfirm should
        // then return.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Annuler") << "Annuler" << false;
        QTest::newRow("confirm") << "Supprimer" << true;
    }
    void customConfirmAnswersThroughItsButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, expected);
        // The callback writes into these locals by reference. It runs inside customConfirm's modal
        // loop, so they are filled before the call returns.
        bool stayedAfterEscape = false, stayedAfterOutsideClick = false, clicked = false;
        QString title, message, confirmStyle;
        // Must be registered before customConfirm, because that call blocks until a button in the
        // modal is pressed.
        test::onNextModal([&](QWidget* modal) {
            title = modal->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text();
            message = modal->findChild<QLabel*>(QStringLiteral("confirmMessage"))->text();
            confirmStyle = modal->findChild<QPushButton*>(QStringLiteral("confirmButton"))->styleSheet();
            // Escape and then a click at (5, 5), near the cover's corner and away from the centred
            // box, must both leave the modal visible.
            QTest::keyClick(modal, Qt::Key_Escape);
            stayedAfterEscape = modal->isVisible();
            QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
            stayedAfterOutsideClick = modal->isVisible();
            // clickButton reports whether a button with that text was found. If it is not found,
            // the modal would not close through it, which is why the test checks the value below.
            clicked = test::clickButton(modal, button);
        });
        const bool answer = customConfirm(host(), QStringLiteral("Suppression"),
            QStringLiteral("Voulez-vous vraiment supprimer ce produit ?"), QStringLiteral("Supprimer"), style::red());
        QVERIFY(clicked);
        QCOMPARE(answer, expected);
        QVERIFY(stayedAfterEscape);
        QVERIFY(stayedAfterOutsideClick);
        QCOMPARE(title, QStringLiteral("Suppression"));
        QCOMPARE(message, QStringLiteral("Voulez-vous vraiment supprimer ce produit ?"));
        // The colour passed as the last argument must reach the confirm button's style sheet in
        // its css form. The sheet is printed if the check fails.
        QVERIFY2(confirmStyle.contains(style::css(style::red())), qPrintable(confirmStyle));
        QVERIFY(confirmStyle.contains(QStringLiteral("color: white")));
        // Once the answer is returned, no modal widget may remain open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // With no colour argument, the confirm button falls back to blue.
    void customConfirmDefaultsToBlue()
    {
        QString confirmStyle;
        test::onNextModal([&](QWidget* modal) {
            confirmStyle = modal->findChild<QPushButton*>(QStringLiteral("confirmButton"))->styleSheet();
            test::clickButton(modal, QStringLiteral("Annuler"));
        });
        customConfirm(host(), QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"));
        QVERIFY(confirmStyle.contains(style::css(style::blue())));
    }

    // The dismissible variant: a click beside the box or Escape gives no answer.
    void customConfirmShowCanBeDismissed_data()
    {
        QTest::addColumn<QString>("how");
        // An empty optional marks a dismissal with no answer. false is the cancel button and true
        // is the confirm button.
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("click beside") << "outside" << std::optional<bool>();
        QTest::newRow("escape") << "escape" << std::optional<bool>();
        QTest::newRow("Annuler") << "Annuler" << std::optional<bool>(false);
        QTest::newRow("confirm") << "Restaurer" << std::optional<bool>(true);
    }
    void customConfirmShowCanBeDismissed()
    {
        QFETCH(QString, how);
        QFETCH(std::optional<bool>, expected);
        test::onNextModal([&](QWidget* modal) {
            // The click lands at the same corner point as in the non-dismissible test, which here
            // closes the modal.
            if (how == QStringLiteral("outside"))
                QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
            else if (how == QStringLiteral("escape"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                test::clickButton(modal, how);
        });
        // Unlike customConfirm, show returns an optional, so a dismissal is distinguishable from a
        // cancel.
        const auto answer = CustomConfirm::show(
            host(), QStringLiteral("Restauration"), QStringLiteral("Restaurer ?"), QStringLiteral("Restaurer"));
        QCOMPARE(answer, expected);
    }

    // Queued answers are consumed first in, first out. The two booleans and the dismissal feed the
    // three confirms in order, and the two file names feed the open and save requests in order. No
    // modal is registered, and the last check confirms that none was ever shown.
    void preAnswersAreUsedOnceInOrder()
    {
        Dialogs::setNextAnswer(true);
        Dialogs::setNextAnswer(false);
        Dialogs::setNextDismissed();
        Dialogs::setNextFileName(QStringLiteral("/tmp/a.png"));
        Dialogs::setNextFileName(QString());
        QVERIFY(customConfirm(host(), QStringLiteral("A"), QStringLiteral("premier"), QStringLiteral("Oui")));
        // lastRequest records the fields of the most recent call, so it can be checked after each
        // answer is consumed.
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("premier"));
        QVERIFY(!customConfirm(host(), QStringLiteral("B"), QStringLiteral("second"), QStringLiteral("Oui")));
        QCOMPARE(CustomConfirm::show(host(), QStringLiteral("C"), QStringLiteral("troisième"), QStringLiteral("Oui")),
            std::optional<bool>());
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("C"));
        // Zero here, even though two file names are still queued: pendingAnswers counts only
        // confirm answers, and three were queued and three consumed.
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        QCOMPARE(
            Dialogs::openFileName(host(), QStringLiteral("Image"), {}, QStringLiteral("*.png")), QStringLiteral("/tmp/a.png"));
        // The second queued name is empty, and it is returned as is.
        QCOMPARE(Dialogs::saveFileName(host(), QStringLiteral("Export"), {}, {}), QString());
        QCOMPARE(Dialogs::lastRequest()->kind, QStringLiteral("save"));
        // Five requests in all: three confirms, one open and one save.
        QCOMPARE(Dialogs::requestCount(), 5);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void toastShowsOneMessageAtATimeAndGoesAway()
    {
        // The toast is raised from a child widget but must end up on the host window, as the
        // parentWidget check shows.
        auto* inner = new QWidget(host());
        // The last argument is the toast's lifetime. The long one keeps it visible throughout the
        // checks.
        Toast::success(inner, QStringLiteral("Produit créé avec succès"), 60000);
        Toast* t = Toast::current(host());
        QVERIFY(t);
        QCOMPARE(t->objectName(), QStringLiteral("toast"));
        QCOMPARE(t->parentWidget(), host());
        QCOMPARE(t->text(), QStringLiteral("Produit créé avec succès"));
        QCOMPARE(t->kind(), Toast::Kind::Success);
        QVERIFY(t->isVisible());
        // The toast's bottom edge must lie past half the host's height, that is past 384 of 768.
        QVERIFY(t->geometry().bottom() > host()->height() / 2); // at the bottom of the window

        // A second toast replaces the first rather than stacking. Its short lifetime lets
        // QTRY_VERIFY see it vanish within QTRY's default wait.
        Toast::error(host(), QStringLiteral("Erreur: disque plein"), 30);
        QCOMPARE(host()->findChildren<Toast*>(QStringLiteral("toast")).size(), 1);
        QCOMPARE(Toast::current(host())->text(), QStringLiteral("Erreur: disque plein"));
        QCOMPARE(Toast::current(host())->kind(), Toast::Kind::Error);
        QTRY_VERIFY(!Toast::current(host()));
        // Deleted only after the toast has gone, even though the toast is parented to the host and
        // not to this widget.
        delete inner;

        // clearAll removes a toast that still has most of its lifetime left.
        Toast::success(host(), QStringLiteral("x"), 60000);
        Toast::clearAll(host());
        QVERIFY(!Toast::current(host()));
    }

    void dataTableShowsRowsOrItsEmptyState()
    {
        // Each column gives a heading, an icon name and a stretch factor. With stretches 1, 3 and
        // 1, the text columns split the spare width 1 to 3.
        DataTable table(
            { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Nom"), QStringLiteral("inventory"), 3 },
                { QStringLiteral("Actions"), QStringLiteral("more_vert"), 1 } });
        table.resize(1000, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        bool reset = false;
        // The empty state takes an icon, a title, an empty subtitle, a button text and a callback
        // that the button runs.
        table.setEmptyState(QStringLiteral("inventory_2"), QStringLiteral("Aucun produit trouvé"), {},
            QStringLiteral("Réinitialiser les filtres"), [&] { reset = true; });
        // Zero rows with no cell provider switches the table to its empty state.
        table.setRows(0, {});
        QVERIFY(table.isShowingEmptyState());
        QCOMPARE(table.findChild<QLabel*>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Aucun produit trouvé"));
        QTest::mouseClick(table.findChild<QPushButton*>(QStringLiteral("emptyButton")), Qt::LeftButton);
        QVERIFY(reset);

        const int rows = 5000;
        int asked = 0;
        // The provider is called once per requested cell. Counting those calls shows that the
        // table asks only for the cells it needs.
        table.setRows(rows, [&](int row, int column) {
            ++asked;
            TableCell c;
            if (column == 0) {
                c.text = QStringLiteral("#%1").arg(row + 1);
                c.bold = true;
            } else if (column == 1) {
                c.text = QStringLiteral("Produit %1").arg(row + 1);
            } else {
                // Each action holds an id, an icon, a label, a colour and sub-entries. Because
                // "more" has one sub-entry, "delete", it opens a menu instead of triggering
                // directly.
                c.actions
                    = { { QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Voir les détails"), {}, {} },
                          { QStringLiteral("more"), QStringLiteral("more_vert"), QStringLiteral("Plus"), {},
                              { { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Supprimer"), style::red(),
                                  {} } } } };
            }
            return c;
        });
        QVERIFY(!table.isShowingEmptyState());
        QCOMPARE(table.rowCount(), rows);
        // cellText asks the provider for that one cell, so the last row is reachable without
        // describing the rows before it.
        QCOMPARE(table.cellText(4999, 1), QStringLiteral("Produit 5000"));
        // Lets the view lay out and paint its visible rows. Only those rows are described, so the
        // count stays far below 5000 rows times 3 columns.
        QApplication::processEvents();
        QVERIFY2(asked < rows, "cells are described on demand, not all at once");

        // Sized by content: the buttons' column keeps what it needs, the text columns share the
        // rest by stretch (1 : 3).
        QTableView* view = table.view();
        const int w = view->viewport()->width();
        // The actions column stays narrower than a fifth of the viewport.
        QVERIFY(view->columnWidth(2) < w / 5);
        QVERIFY(view->columnWidth(1) > 2 * view->columnWidth(0));
        // The three widths add up exactly to the viewport width, leaving neither a gap nor a
        // horizontal scroll.
        QCOMPARE(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), w);

        // Rows alternate light grey (first) and white (no row selected).
        view->selectionModel()->clear();
        // The colour is sampled 4 pixels inside the right edge of column 1 and 4 pixels below each
        // row's top, away from text and grid lines.
        const QImage shot = view->viewport()->grab().toImage();
        const int x = view->columnWidth(0) + view->columnWidth(1) - 4;
        QCOMPARE(QColor(shot.pixel(x, view->rowViewportPosition(0) + 4)), style::rowGrey());
        QCOMPARE(QColor(shot.pixel(x, view->rowViewportPosition(1) + 4)), QColor(Qt::white));

        // Buttons in a cell report their row and id; a menu button opens its entries.
        QSignalSpy spy(&table, &DataTable::actionTriggered);
        // actionRect gives the viewport rectangle of a named button in a given row and column.
        // Clicking its centre emits actionTriggered with the row and the id.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, table.actionRect(1, 2, QStringLiteral("view")).center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("view"));
        // Clicking "more" in row 2 creates the menu as a child of the table, under the name
        // tableActionMenu.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, table.actionRect(2, 2, QStringLiteral("more")).center());
        QMenu* menu = table.findChild<QMenu*>(QStringLiteral("tableActionMenu"));
        QVERIFY(menu);
        QAction* del = menu->findChild<QAction*>(QStringLiteral("delete"));
        QVERIFY(del);
        QCOMPARE(del->text(), QStringLiteral("Supprimer"));
        // Each menu entry is a QAction named by its id. Triggering it emits actionTriggered with
        // the row of the button that opened the menu, here 2.
        del->trigger();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("delete"));
    }

    // Four columns of equal stretch in 760 pixels, so any difference in width comes from content.
    void dataTableSizesColumnsByContentAndShowsCutTextsInTooltips()
    {
        DataTable table({ { QStringLiteral("Nom"), QStringLiteral("person"), 1 },
            { QStringLiteral("Adresse"), QStringLiteral("place"), 1 }, { QStringLiteral("Quantité"), QStringLiteral("tag"), 1 },
            { QStringLiteral("Montant"), QStringLiteral("attach_money"), 1 } });
        table.resize(760, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QString address
            = QStringLiteral("Secteur 15, avenue de la Nation prolongée, Bobo-Dioulasso, près du grand marché central, "
                             "à côté de la pharmacie du Progrès, en face de la station");
        table.setRows(3, [&](int row, int column) {
            switch (column) {
            case 0:
                return TableCell::plain(row == 0 ? QStringLiteral("Awa") : QStringLiteral("Awa Ouédraogo"));
            case 1: {
                // Row 1 has an empty address. maxLines 2 lets the long address wrap onto two lines
                // before it is cut.
                TableCell c = TableCell::plain(row == 1 ? QString() : address);
                c.maxLines = 2;
                return c;
            }
            case 2:
                return TableCell::plain(QStringLiteral("4 sac"));
            default:
                // Row 2 has an empty amount. Rows 0 and 1 read "5 F" and "1 500 000 F".
                return TableCell::plain(row == 2 ? QString() : QStringLiteral("%1 F").arg(row == 0 ? "5" : "1 500 000"));
            }
        });
        QApplication::processEvents();
        QTableView* view = table.view();
        // the quantity takes what it needs; the cut address takes the width left over
        QVERIFY2(view->columnWidth(1) > 2 * view->columnWidth(2),
            qPrintable(QStringLiteral("%1 / %2").arg(view->columnWidth(1)).arg(view->columnWidth(2))));
        // amounts (an empty cell aside) are set to the right, heading too; quantities are not amounts
        QVERIFY(table.model()->isAmountColumn(3));
        QVERIFY(!table.model()->isAmountColumn(2));
        // The amount heading carries AlignRight among its alignment flags.
        QCOMPARE(
            table.model()->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

        // Sends the ToolTip help event that Qt would send after the pointer rests at a cell's
        // centre, then runs events so the tooltip can appear.
        const auto hover = [&](int row, int column) {
            const QRect r = view->visualRect(table.model()->index(row, column));
            QHelpEvent event(QEvent::ToolTip, r.center(), view->viewport()->mapToGlobal(r.center()));
            QApplication::sendEvent(view->viewport(), &event);
            QApplication::processEvents();
        };
        // The address is cut on its second line, so the tooltip shows the full text.
        hover(0, 1); // cut on its second line: whole in the tooltip
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), address);
        // shown whole, empty (a dash) or an amount: no tooltip (it hides after its delay)
        for (const auto& [row, column] : { std::pair { 0, 0 }, std::pair { 1, 1 }, std::pair { 0, 3 } }) {
            hover(0, 1);
            QVERIFY(QToolTip::isVisible());
            hover(row, column);
            QTRY_VERIFY2(!QToolTip::isVisible(), qPrintable(QStringLiteral("%1, %2").arg(row).arg(column)));
        }
    }

    void searchFieldClearButtonFollowsTheText()
    {
        // The constructor argument becomes the placeholder text.
        SearchableField field(QStringLiteral("Rechercher un produit, nom, description, prix..."));
        field.show();
        QCOMPARE(field.placeholderText(), QStringLiteral("Rechercher un produit, nom, description, prix..."));
        // The clear action is hidden while the field is empty and appears as soon as text is
        // typed.
        QVERIFY(!field.clearAction()->isVisible());
        QTest::keyClicks(&field, QStringLiteral("savon"));
        QVERIFY(field.clearAction()->isVisible());
        // The spies are attached after typing, so only the clear is counted: one cleared and one
        // textChanged.
        QSignalSpy cleared(&field, &SearchableField::cleared);
        QSignalSpy changed(&field, &QLineEdit::textChanged);
        field.clearAction()->trigger();
        QCOMPARE(field.text(), QString());
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!field.clearAction()->isVisible());
    }

    void customDialogKeepsItsBoxWithinBounds_data()
    {
        // Each row pairs a requested box size with the size expected in a 1366 by 768 window. In
        // the "too small" row, 300 by 100 is raised to 500 by 200. In the "too large" row, the box
        // is capped at 85% of the window: int truncation turns 1161.1 into 1161 and 652.8 into
        // 652.
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("fits") << QSize(600, 400) << QSize(600, 400);
        QTest::newRow("too small") << QSize(300, 100) << QSize(500, 200);
        QTest::newRow("too large") << QSize(2000, 2000) << QSize(int(1366 * 0.85), int(768 * 0.85));
    }
    void customDialogKeepsItsBoxWithinBounds()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        CustomDialog dialog(host(), QStringLiteral("Modifier la Boutique"), new QLabel(QStringLiteral("contenu")),
            requested.width(), requested.height());
        // boxSizeFor is computed from the window size alone, so the dialog is never shown here.
        QCOMPARE(dialog.boxSizeFor(QSize(1366, 768)), expected);
        QCOMPARE(dialog.closeButton()->toolTip(), QStringLiteral("Fermer"));
    }

    void customDialogOpensOverTheWindowAndCloses()
    {
        // Allocated on the heap and deleted by the test once exec has returned.
        CustomDialog* dialog
            = new CustomDialog(host(), QStringLiteral("Modifier la Boutique"), new QLabel(QStringLiteral("x")), 600, 400);
        QRect box, cover;
        // The geometry is read while the modal is up. Clicking the close button then ends exec.
        test::onNextModal([&](QWidget* modal) {
            box = dialog->box()->geometry();
            cover = modal->geometry();
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        });
        dialog->exec();
        delete dialog;
        // The cover fills the whole host, and the box keeps its requested 600 by 400.
        QCOMPARE(cover.size(), host()->size());
        QCOMPARE(box.size(), QSize(600, 400));
        // The box centre is compared with the host's centre in local coordinates, which holds only
        // because the cover sits at the host's origin.
        QCOMPARE(box.center(), QRect(QPoint(0, 0), host()->size()).center());
    }

    void refreshControlReloadsOnF5ButtonAndPullAtTheTop()
    {
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        DataTable table({ { QStringLiteral("Nom"), QStringLiteral("inventory"), 1 } });
        layout->addWidget(&table);
        // 200 rows are enough to make the view scroll, so the top and bottom positions below are
        // distinct.
        table.setRows(200, [](int row, int) { return TableCell::plain(QString::number(row)); });
        RefreshControl refresh(&screen);
        // watch attaches wheel handling to the view, which produces the pull-at-top behaviour
        // tested below.
        refresh.watch(table.view());
        layout->addWidget(refresh.button());
        screen.resize(600, 400);
        screen.show();
        // F5 is delivered only to the active window.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QSignalSpy spy(&refresh, &RefreshControl::refreshRequested);

        QTest::keyClick(&screen, Qt::Key_F5);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(refresh.button()->toolTip(), QStringLiteral("Actualiser"));
        QTest::mouseClick(refresh.button(), Qt::LeftButton);
        QCOMPARE(spy.count(), 2);

        const auto wheelUp = [&] {
            QWidget* vp = table.view()->viewport();
            // An angle delta of +120 is one wheel notch upward.
            QWheelEvent e(QPointF(10, 10), vp->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
        };
        // Scrolled down, going up is plain scrolling.
        table.view()->verticalScrollBar()->setValue(table.view()->verticalScrollBar()->maximum());
        wheelUp();
        QCOMPARE(spy.count(), 2);
        // Already at the top, three more notches up reload.
        table.view()->verticalScrollBar()->setValue(0);
        wheelUp();
        wheelUp();
        QCOMPARE(spy.count(), 2);
        wheelUp();
        QCOMPARE(spy.count(), 3);
    }

    // The range picker from the keyboard: Enter on the first calendar moves to the second,
    // Enter there chooses; the end never precedes the start; Escape and "Annuler" change
    // nothing; the panel's reset clears the range.
    void dateRangeButtonChoosesFromTheKeyboard()
    {
        FilterPanel panel(FilterPanel::Setup {});
        // Takes a key, the button text shown while no range is chosen, a placement, and the
        // earliest and latest allowed dates.
        DateRangeButton* button = panel.addDateRange(QStringLiteral("dates"), QStringLiteral("Sélectionner dates"),
            FilterPanel::Place::Row, QDate(2020, 1, 1), QDate(2026, 12, 15));
        panel.show();
        QSignalSpy changes(&panel, &FilterPanel::filtersChanged);

        button->openPicker();
        QCOMPARE(button->startCalendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(button->endCalendar()->maximumDate(), QDate(2026, 12, 15));
        button->startCalendar()->setSelectedDate(QDate(2026, 11, 10));
        // Choosing a start raises the end calendar's minimum, so the end can never precede the
        // start.
        QCOMPARE(button->endCalendar()->minimumDate(), QDate(2026, 11, 10));
        // QCalendarWidget forwards focus to an inner view, so the key goes to the focus proxy when
        // there is one, and otherwise to the calendar itself.
        QTest::keyClick(button->startCalendar()->focusProxy() ? button->startCalendar()->focusProxy() : button->startCalendar(),
            Qt::Key_Return);
        QVERIFY(button->picker());
        // Return on the start calendar keeps the picker open and moves focus to the end calendar's
        // proxy.
        QCOMPARE(button->picker()->focusWidget(), button->endCalendar()->focusProxy());
        button->endCalendar()->setSelectedDate(QDate(2026, 11, 15));
        QTest::keyClick(
            button->endCalendar()->focusProxy() ? button->endCalendar()->focusProxy() : button->endCalendar(), Qt::Key_Return);
        // The picker closes asynchronously, hence the QTRY.
        QTRY_VERIFY(!button->picker());
        QCOMPARE(panel.dateRange(QStringLiteral("dates")), (DateRange { QDate(2026, 11, 10), QDate(2026, 11, 15) }));
        // The chosen range is shown as dd/MM/yyyy - dd/MM/yyyy.
        QCOMPARE(button->text(), QStringLiteral("10/11/2026 - 15/11/2026"));
        // Choosing the range emits exactly one filtersChanged.
        QCOMPARE(changes.count(), 1);

        // The picker starts on the chosen range; leaving it changes nothing.
        button->openPicker();
        QCOMPARE(button->startCalendar()->selectedDate(), QDate(2026, 11, 10));
        QCOMPARE(button->endCalendar()->selectedDate(), QDate(2026, 11, 15));
        button->startCalendar()->setSelectedDate(QDate(2026, 1, 1));
        // Escape throws away the start changed just above.
        QTest::keyClick(button->picker(), Qt::Key_Escape);
        QTRY_VERIFY(!button->picker());
        button->openPicker();
        button->startCalendar()->setSelectedDate(QDate(2026, 1, 1));
        // The cancel button likewise leaves the chosen range as it was.
        QTest::mouseClick(button->picker()->findChild<QPushButton*>(QStringLiteral("rangeCancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!button->picker());
        QCOMPARE(button->range()->start, QDate(2026, 11, 10));
        QCOMPARE(changes.count(), 1);

        // reset clears the range, restores the button text and emits a second change.
        panel.reset();
        QVERIFY(!panel.dateRange(QStringLiteral("dates")));
        QCOMPARE(button->text(), QStringLiteral("Sélectionner dates"));
        QCOMPARE(changes.count(), 2);
    }

    void kpiCardShowsTitleAndValue()
    {
        // Takes a title, an initial value, an icon name and a colour.
        KpiCard card(QStringLiteral("Total Produits"), QStringLiteral("0"), QStringLiteral("inventory"), style::primaryDeep());
        QCOMPARE(card.title(), QStringLiteral("Total Produits"));
        card.setValue(QStringLiteral("12"));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("kpiValue"))->text(), QStringLiteral("12"));
    }

    // At its narrowest a card still shows its whole value, drawn smaller; a long title is cut
    // with "…" and shown whole in its tooltip.
    void kpiCardNeverCutsItsValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("amount without separators") << "125400000 F";
        QTest::newRow("grouped amount") << "1 254 000 000 F";
        QTest::newRow("FCFA") << "125400000 FCFA";
        QTest::newRow("negative") << "-125400000 F";
    }
    void kpiCardNeverCutsItsValue()
    {
        QFETCH(QString, value);
        const QString title = QStringLiteral("Valeur totale du stock en magasin");
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        // With zero margins the card's width equals the row's, which the check against
        // kMinimumWidth relies on.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* card = new KpiCard(title, QStringLiteral("0"), QStringLiteral("inventory"), style::primaryDeep());
        layout->addWidget(card);
        row.setFixedWidth(KpiCard::kMinimumWidth);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(card->width(), KpiCard::kMinimumWidth);
        card->setValue(value);
        QApplication::processEvents();
        FitLabel* label = card->valueLabel();
        // The value is measured in the label's current font and must fit within its contents rect.
        // The message reports the text width, the fitted pixel size and the available width.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(value) <= label->contentsRect().width(),
            qPrintable(QStringLiteral("%1 px at %2 px in %3 px")
                           .arg(QFontMetrics(label->font()).horizontalAdvance(value))
                           .arg(label->fittedPixelSize())
                           .arg(label->contentsRect().width())));
        // The label shrinks its font below the full size instead of cutting the text.
        QVERIFY(label->fittedPixelSize() < label->fullPixelSize());
        QCOMPARE(label->text(), value);
        // The title is cut with an ellipsis, while its tooltip and title() keep the full string.
        QVERIFY(card->titleLabel()->text().endsWith(QStringLiteral("…")));
        QCOMPARE(card->titleLabel()->toolTip(), title);
        QCOMPARE(card->title(), title);

        // Wide again, the value takes its full size back.
        row.setFixedWidth(800);
        QApplication::processEvents();
        QTRY_COMPARE(label->fittedPixelSize(), label->fullPixelSize());
    }

    void pagerMovesThroughThePages()
    {
        // The noun is appended to the summary, as in "sur 23 ventes".
        Pager pager(QStringLiteral("ventes"));
        pager.show();
        QSignalSpy moved(&pager, &Pager::pageChanged);
        const auto text = [&](const char* name) { return pager.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        const auto button = [&](const char* name) { return pager.findChild<QToolButton*>(QString::fromLatin1(name)); };
        // With the default page size of 10, 23 items give 3 pages. Page 1 shows items 1 to 10, and
        // its first and previous buttons are disabled.
        pager.setCount(23);
        QCOMPARE(text("pageSummary"), QStringLiteral("Affichage 1 - 10 sur 23 ventes"));
        QCOMPARE(text("pageLabel"), QStringLiteral("Page 1 / 3"));
        QVERIFY(!button("firstPageButton")->isEnabled());
        QVERIFY(!button("previousPageButton")->isEnabled());
        // Next moves to page 2 (items 11 to 20), and last moves to page 3 (items 21 to 23). Each
        // emits pageChanged, two in all.
        QTest::mouseClick(button("nextPageButton"), Qt::LeftButton);
        QCOMPARE(pager.page(), 2);
        QCOMPARE(text("pageSummary"), QStringLiteral("Affichage 11 - 20 sur 23 ventes"));
        QTest::mouseClick(button("lastPageButton"), Qt::LeftButton);
        QCOMPARE(text("pageSummary"), QStringLiteral("Affichage 21 - 23 sur 23 ventes"));
        QVERIFY(!button("nextPageButton")->isEnabled());
        QCOMPARE(moved.count(), 2);
        // The only row of the last page goes: the page stays, empty, and leads back.
        pager.setCount(20);
        QCOMPARE(text("pageSummary"), QStringLiteral("Affichage 0 - 20 sur 20 ventes"));
        QVERIFY(button("previousPageButton")->isEnabled());
        QTest::mouseClick(button("previousPageButton"), Qt::LeftButton);
        // window().first is 10, the zero-based offset of page 2 at 10 items per page.
        QCOMPARE(pager.window().first, 10);
        // A new page size starts again from the first page.
        auto* sizes = pager.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        // The combo's item data holds the page size. Choosing 20 returns to page 1, and 20 items
        // then fit on a single page.
        sizes->setCurrentIndex(sizes->findData(20));
        QCOMPARE(pager.page(), 1);
        QCOMPARE(text("pageLabel"), QStringLiteral("Page 1 / 1"));
        // With no items, the pager still reports page 1 of 1.
        pager.setCount(0);
        QCOMPARE(text("pageSummary"), QStringLiteral("Affichage 0 - 0 sur 0 ventes"));
        QCOMPARE(text("pageLabel"), QStringLiteral("Page 1 / 1"));
    }

    void sortableHeadingsAskForTheirOrder()
    {
        // sortedBy gives a column the key sent in sortRequested. The Statut column has no key, so
        // clicking it asks for nothing.
        DataTable table({ TableColumn(QStringLiteral("ID"), QStringLiteral("tag")).sortedBy(QStringLiteral("id")),
            TableColumn(QStringLiteral("Client"), QStringLiteral("person"), 2).sortedBy(QStringLiteral("client")),
            TableColumn(QStringLiteral("Statut"), QStringLiteral("info")) });
        table.resize(600, 300);
        table.setRows(3, [](int row, int) { return TableCell::plain(QString::number(row)); });
        // false stands for descending and puts "↓" after the heading, as the first check shows.
        table.setSortIndicator(QStringLiteral("id"), false);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy asked(&table, &DataTable::sortRequested);
        QHeaderView* header = table.view()->horizontalHeader();
        // Clicks the middle of a section in the header's viewport.
        const auto click = [&](int section) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
        };
        QCOMPARE(table.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ID ↓"));
        // Column 0 is already sorted descending, so clicking it asks for ("id", true). Clicking
        // the client column asks for ("client", true), and clicking it again asks for ("client",
        // false). The table then moves the arrow itself, as the last two checks show.
        click(0); // the sorted column reverses
        click(1); // a new one starts ascending
        click(1);
        click(2); // not sortable
        QCOMPARE(asked.count(), 3);
        QCOMPARE(asked.at(0), (QVariantList { QStringLiteral("id"), true }));
        QCOMPARE(asked.at(1), (QVariantList { QStringLiteral("client"), true }));
        QCOMPARE(asked.at(2), (QVariantList { QStringLiteral("client"), false }));
        QCOMPARE(table.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Client ↓"));
        QCOMPARE(table.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ID"));
    }

    // The panel reports every change once, reads back what was chosen, and puts it all back.
    void filterPanelReportsResetsAndChips()
    {
        // Sets the add button's text and object name and the search field's hint.
        FilterPanel::Setup setup;
        setup.addText = QStringLiteral("Ajouter");
        setup.addName = QStringLiteral("addButton");
        setup.searchHint = QStringLiteral("Rechercher...");
        FilterPanel panel(setup);
        // Takes a key, an empty label, and (label, value) options. The first option is the one a
        // reset returns to.
        panel.addChoice(QStringLiteral("statut"), {},
            { { QStringLiteral("Tous les statuts"), QStringLiteral("all") },
                { QStringLiteral("Payées"), QStringLiteral("completed") } },
            FilterPanel::Place::Row);
        panel.addDate(QStringLiteral("debut"), QStringLiteral("Date début"), FilterPanel::Place::Row, QDate(2020, 1, 1),
            QDate(2026, 12, 15));
        // Advanced places the box outside the main row.
        panel.addNumberBox(QStringLiteral("min"), QStringLiteral("Montant min (FCFA)"), FilterPanel::Place::Advanced);
        panel.resize(900, 300);
        panel.show();
        QSignalSpy changed(&panel, &FilterPanel::filtersChanged);
        QSignalSpy added(&panel, &FilterPanel::addRequested);

        // Typing "ab" gives two changes, and the choice, the date and "5" give one each, five in
        // all.
        QTest::keyClicks(panel.searchField(), QStringLiteral("ab"));
        qobject_cast<QComboBox*>(panel.control(QStringLiteral("statut")))->setCurrentIndex(1);
        qobject_cast<DateButton*>(panel.control(QStringLiteral("debut")))->setDate(QDate(2025, 3, 10));
        QTest::keyClicks(qobject_cast<QLineEdit*>(panel.control(QStringLiteral("min"))), QStringLiteral("5"));
        QCOMPARE(changed.count(), 5);
        QCOMPARE(panel.searchText(), QStringLiteral("ab"));
        QCOMPARE(panel.value(QStringLiteral("statut")).toString(), QStringLiteral("completed"));
        QCOMPARE(panel.date(QStringLiteral("debut")), std::optional<QDate>(QDate(2025, 3, 10)));
        // The date control is a push button, and its text shows the date as dd/MM/yyyy.
        QCOMPARE(qobject_cast<QPushButton*>(panel.control(QStringLiteral("debut")))->text(), QStringLiteral("10/03/2025"));
        QCOMPARE(panel.text(QStringLiteral("min")), QStringLiteral("5"));

        bool removed = false;
        // Each chip pairs a label with a callback, which the chip's close button runs.
        panel.setChips({ { QStringLiteral("Statut: Payées"), [&] { removed = true; } } });
        auto* chip = panel.findChild<Chip*>(QStringLiteral("chip"));
        QVERIFY(chip && chip->isVisible());
        QCOMPARE(chip->text(), QStringLiteral("Statut: Payées"));
        QTest::mouseClick(chip->closeButton(), Qt::LeftButton);
        QVERIFY(removed);

        // setActive shows the activeFiltersChip. Closing it resets every control with a single
        // filtersChanged.
        panel.setActive(true);
        auto* active = panel.findChild<Chip*>(QStringLiteral("activeFiltersChip"));
        QVERIFY(active->isVisible());
        changed.clear();
        QTest::mouseClick(active->closeButton(), Qt::LeftButton); // "Filtres actifs": reset
        QCOMPARE(changed.count(), 1);
        QCOMPARE(panel.searchText(), QString());
        // The choice returns to its first option's value.
        QCOMPARE(panel.value(QStringLiteral("statut")).toString(), QStringLiteral("all"));
        QCOMPARE(panel.date(QStringLiteral("debut")), std::optional<QDate>());
        QCOMPARE(qobject_cast<QPushButton*>(panel.control(QStringLiteral("debut")))->text(), QStringLiteral("Date début"));
        QCOMPARE(panel.text(QStringLiteral("min")), QString());

        QTest::mouseClick(panel.addButton(), Qt::LeftButton);
        QCOMPARE(added.count(), 1);
    }

    void dateButtonChoosesFromTheKeyboard()
    {
        // Pinning the clock fixes "today", so the calendar opens on a known date. The clock is
        // unpinned at the end.
        Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(10, 15)));
        DateButton button(QStringLiteral("Date fin"));
        button.setRange(QDate(2020, 1, 1), QDate(2026, 12, 15));
        button.show();
        QApplication::setActiveWindow(&button);
        QVERIFY(QTest::qWaitForWindowActive(&button));
        QSignalSpy chosen(&button, &DateButton::dateChanged);
        QCOMPARE(button.text(), QStringLiteral("Date fin"));
        // Space opens the calendar popup on the focused button.
        QTest::keyClick(&button, Qt::Key_Space);
        QCalendarWidget* calendar = button.calendar();
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 15)); // nothing chosen yet: it opens on today
        // Keys go to the calendar's inner QTableView. Left moves from 15/12 to 14/12, and Return
        // chooses that date.
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Left);
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(button.date(), std::optional<QDate>(QDate(2026, 12, 14)));
        QCOMPARE(button.text(), QStringLiteral("14/12/2026"));
        // The calendar closes after a date is chosen.
        QTRY_VERIFY(!button.calendar());
        Clock::unpin();
    }

    void everyIconNameIsInTheFont()
    {
        // QRawFont lets the test check glyph coverage of the icon font at 24 pixels.
        const QRawFont raw = QRawFont::fromFont(icons::font(24));
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Material Icons"));
        const QStringList names = icons::names();
        // More than 50 names are expected, kept in sorted order.
        QVERIFY(names.size() > 50);
        QVERIFY(std::is_sorted(names.begin(), names.end()));
        // Every listed name must map to a code point that the font really has a glyph for. The
        // failing name is printed.
        for (const QString& name : names)
            QVERIFY2(raw.supportsCharacter(icons::codepoint(name)), qPrintable(name));
        // Pins one name to its fixed code point.
        QCOMPARE(icons::codepoint(QStringLiteral("dashboard")), char32_t(0xe871));
        // An unknown name gives an empty glyph string.
        QCOMPARE(icons::glyph(QStringLiteral("no_such_icon")), QString());
    }
};

// QTEST_MAIN builds the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestComponents)
#include "test_components.moc"
