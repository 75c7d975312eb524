/*
 * Tests quote and proforma requests: first the pure helpers for badges, tones, filtering, figures,
 * line totals and form checks, then saving, status rules and approval, each in a fresh TestEnv
 * database. The helpers build in-memory Client and Demande values, or store requests straight
 * through DemandeDB. That skips the form's checks, so the save and approval paths can be shown to
 * refuse bad stored data on their own. Database tests compare snapshots of requestTables() taken
 * before and after, to prove that a refused or failed operation writes nothing. Stamps are
 * compared to Clock::nowMs() exactly, and time only moves through Clock::advance.
 */
#include "catalogue/produit_db.h"
#include "database/database_error.h"
#include "database/sql.h"
#include "requests/demande_approval.h"
#include "requests/demande_db.h"
#include "requests/demande_form.h"
#include "requests/demande_rules.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "ui/sales/sales_gui.h"
#include "util/clock.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::demandes;
using velmora::test::TestEnv;

namespace {

// Only id and name are set, which is all that ClientNames is fed with in filterAndFigures.
Client client(qint64 id, const QString& nom)
{
    Client c;
    c.id = id;
    c.nom = nom;
    return c;
}

// An in-memory request for the filter and figure tests; nothing is stored.
Demande demande(qint64 id, qint64 clientId, const QString& type, const QString& statut, double total, const QDateTime& date)
{
    Demande d;
    d.id = id;
    d.clientId = clientId;
    d.type = type;
    d.statut = statut;
    d.total = total;
    d.date = date;
    return d;
}

// A stored request with its lines (quantity, unit price).
qint64 storeDemande(qint64 clientId, double total, const QList<std::pair<qint64, std::pair<qint64, double>>>& lines,
    const QString& statut = kEnAttente)
{
    // Writes through DemandeDB directly, skipping checkForm and saveDemande, so lines the form
    // would refuse can still be stored, as linesThatCannotBeSold needs.
    const DemandeDB db;
    Demande d;
    d.clientId = clientId;
    d.type = kDevis;
    d.statut = statut;
    d.total = total;
    // The date and both stamps lie in the past, so a later save that rewrote them with the current
    // time would show in editRewritesLinesAndKeepsStamps.
    d.date = Clock::now().addDays(-2);
    // A non-empty note, so an edit with an emptied box can be checked to keep it.
    d.observations = QStringLiteral("Livraison à Koudougou");
    d.createdAt = Clock::nowMs() - 1000;
    d.updatedAt = Clock::nowMs() - 500;
    const qint64 id = db.createDemande(d);
    // Each line's total is quantity times unit price, so { a, { 3, 5000 } } stores a line of
    // 15000, whatever total the request itself was given.
    for (const auto& [produitId, qp] : lines)
        db.createDemandeDetail(DemandeDetail {
            std::nullopt, id, produitId, qp.first, qp.second, static_cast<double>(qp.first) * qp.second, std::nullopt });
    return id;
}

// Every table a save or an approval could touch; the snapshots of these tables prove that a
// failure leaves them all unchanged.
QStringList requestTables()
{
    return { QStringLiteral("produits"), QStringLiteral("ventes"), QStringLiteral("vente_details"), QStringLiteral("payments"),
        QStringLiteral("demandes"), QStringLiteral("demande_details") };
}

} // namespace

class TestDemandes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same value goes to badgeText, typeTone and statutTone. The rows show that case is
    // ignored ("PROFORMA", "Refuse") and that underscores become spaces in the badge. A value that
    // is not a type gets a Grey type tone, and one that is not a status gets a Grey status tone.
    // For example, "en_attente" gives the badge "EN ATTENTE", an Orange status tone and a Grey
    // type tone.
    void badgesAndTones_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("typeTone");
        QTest::addColumn<int>("statutTone");
        QTest::newRow("devis") << "devis"
                               << "DEVIS" << int(Tone::Purple) << int(Tone::Grey);
        QTest::newRow("proforma capitals") << "PROFORMA"
                                           << "PROFORMA" << int(Tone::Indigo) << int(Tone::Grey);
        QTest::newRow("en_attente") << "en_attente"
                                    << "EN ATTENTE" << int(Tone::Grey) << int(Tone::Orange);
        QTest::newRow("approuve") << "approuve"
                                  << "APPROUVE" << int(Tone::Grey) << int(Tone::Green);
        QTest::newRow("refuse") << "Refuse"
                                << "REFUSE" << int(Tone::Grey) << int(Tone::Red);
        QTest::newRow("converti") << "converti"
                                  << "CONVERTI" << int(Tone::Grey) << int(Tone::Blue);
        QTest::newRow("unknown") << "a_livrer_vite"
                                 << "A LIVRER VITE" << int(Tone::Grey) << int(Tone::Grey);
    }
    void badgesAndTones()
    {
        QFETCH(QString, value);
        QFETCH(QString, badge);
        QFETCH(int, typeTone);
        QFETCH(int, statutTone);
        QCOMPARE(badgeText(value), badge);
        QCOMPARE(int(demandes::typeTone(value)), typeTone);
        QCOMPARE(int(demandes::statutTone(value)), statutTone);
    }

    // ids is the expected list of shown request ids, in order. kTous leaves the type or status
    // unfiltered, and a clientId of 0 leaves the client filter unset.
    void filterAndFigures_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QList<qint64>>("ids");
        const QString tous = kTous;
        using Ids = QList<qint64>;
        // Sorted by date, newest first: request 3 (base + 9 days), 12 (+4), 1 (base) and 4 (−1).
        QTest::newRow("all, newest first") << "" << qint64(0) << tous << tous << Ids { 3, 12, 1, 4 };
        QTest::newRow("id") << "12" << qint64(0) << tous << tous << Ids { 12 };
        // "AWA" matches "Awa Ouédraogo" whatever the case; only client 5 has that name, and its
        // requests come in date order, 12 then 1.
        QTest::newRow("client name, any case") << "AWA" << qint64(0) << tous << tous << Ids { 12, 1 };
        // Request 4's client 99 has no name and is shown as "Client inconnu", yet searching for
        // "inconnu" finds nothing, so the name search does not look at that placeholder.
        QTest::newRow("deleted client not found by name") << "inconnu" << qint64(0) << tous << tous << Ids {};
        // Dates are searched as dd/MM/yyyy; only request 1 is on 1 March.
        QTest::newRow("date") << "01/03/2026" << qint64(0) << tous << tous << Ids { 1 };
        // The total is searched as printed in real form: 15000 reads as "15000.0" and matches
        // request 4 alone.
        QTest::newRow("total as a real") << "15000.0" << qint64(0) << tous << tous << Ids { 4 };
        // A part of the raw type value is enough: "profor" matches requests 3 and 4.
        QTest::newRow("type") << "profor" << qint64(0) << tous << tous << Ids { 3, 4 };
        QTest::newRow("status") << "en_att" << qint64(0) << tous << tous << Ids { 3, 1 };
        QTest::newRow("client filter") << "" << qint64(7) << tous << tous << Ids { 3 };
        QTest::newRow("type filter") << "" << qint64(0) << kDevis << tous << Ids { 12, 1 };
        QTest::newRow("status filter") << "" << qint64(0) << tous << kApprouve << Ids { 12 };
        // Search and filters combine; only request 1 is Awa's, a devis and en_attente.
        QTest::newRow("all together") << "awa" << qint64(5) << kDevis << kEnAttente << Ids { 1 };
        QTest::newRow("type hides all") << "" << qint64(0) << QStringLiteral("autre") << tous << Ids {};
    }
    void filterAndFigures()
    {
        const QDateTime base(QDate(2026, 3, 1), QTime(9, 0));
        const QList<Demande> demandes { demande(1, 5, kDevis, kEnAttente, 2500, base),
            demande(3, 7, kProforma, kEnAttente, 800, base.addDays(9)),
            demande(4, 99, kProforma, kRefuse, 15000, base.addDays(-1)),
            demande(12, 5, kDevis, kApprouve, 1200.5, base.addDays(4)) };
        // prepareDemandes returns rows sorted newest first, so index 3 is request 4, whose client
        // 99 is missing from ClientNames.
        const QList<DemandeRow> rows = prepareDemandes(
            demandes, ClientNames({ client(5, QStringLiteral("Awa Ouédraogo")), client(7, QStringLiteral("Ali")) }));
        QCOMPARE(rows.at(3).client, QStringLiteral("Client inconnu"));

        QFETCH(QString, search);
        QFETCH(qint64, clientId);
        QFETCH(QString, type);
        QFETCH(QString, statut);
        QFETCH(QList<qint64>, ids);
        DemandeFilter filter;
        filter.search = search;
        // A clientId of 0 in the data means no client filter, so the optional stays empty.
        if (clientId)
            filter.clientId = clientId;
        filter.type = type;
        filter.statut = statut;
        QList<qint64> shown;
        // filterDemandes returns indexes into rows, not the rows themselves.
        for (int i : filterDemandes(rows, filter))
            shown << *rows.at(i).demande.id;
        QCOMPARE(shown, ids);

        // The figures count every request whatever the filter.
        const DemandeFigures f = demandeFigures(rows);
        // Over all four requests: en_attente covers 1 and 3, the devis are 1 and 12, and the
        // proformas are 3 and 4.
        QCOMPARE(f.total, 4);
        QCOMPARE(f.enAttente, 2);
        QCOMPARE(f.devis, 2);
        QCOMPARE(f.proformas, 2);
    }

    // The quantity must read as a whole number; a decimal or a word counts as 0, while a sign is
    // kept. An unreadable price also gives 0, blanks around either text are ignored, and grouped
    // prices read. formatCurrency rounds to whole francs half away from zero and groups the
    // thousands.
    void lineTotals_data()
    {
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "2"
                               << "1500" << 3000.0 << "3 000 FCFA";
        // 3 × 2000.5 = 6001.5 is kept exact by lineTotal and only rounds to 6 002 when shown.
        QTest::newRow("half franc rounds away from zero") << "3"
                                                          << "2000.5" << 6001.5 << "6 002 FCFA";
        QTest::newRow("decimal quantity counts as 0") << "1.5"
                                                      << "1500" << 0.0 << "0 FCFA";
        QTest::newRow("text quantity") << "deux"
                                       << "1500" << 0.0 << "0 FCFA";
        QTest::newRow("signed quantity") << "-2"
                                         << "1500" << -3000.0 << "-3 000 FCFA";
        QTest::newRow("unreadable price") << "4"
                                          << "abc" << 0.0 << "0 FCFA";
        // The blanks are trimmed: 4 × 250.25 = 1001.
        QTest::newRow("blanks around") << " 4 "
                                       << " 250.25 " << 1001.0 << "1 001 FCFA";
        QTest::newRow("millions") << "1"
                                  << "1234567.5" << 1234567.5 << "1 234 568 FCFA";
        // A price grouped with U+202F, as the program prints amounts, still reads as 1500.
        QTest::newRow("price grouped as printed") << "2" << QStringLiteral("1\u202F500") << 3000.0 << "3 000 FCFA";
        QTest::newRow("price grouped with blanks") << "1"
                                                   << "1 234 567.5" << 1234567.5 << "1 234 568 FCFA";
    }
    void lineTotals()
    {
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(double, total);
        QFETCH(QString, shown);
        const double computed = lineTotal(quantite, prix);
        QCOMPARE(computed, total);
        QCOMPARE(formatCurrency(computed), shown);
    }

    // saveDemande must store the summed total and the lines, stamp the creation, and leave stock
    // and sales alone.
    void createStoresTotalAndLines()
    {
        TestEnv env;
        const qint64 clientId = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 10);
        const qint64 b = test::addProduit(QStringLiteral("Fer"), 3000, 10);
        DemandeForm form;
        form.clientId = clientId;
        form.type = kProforma;
        form.date = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        // Each form line holds the product id, the quantity and price texts, and the line total
        // already worked out by lineTotal.
        form.lines = { { a, QStringLiteral("2"), QStringLiteral("1500"), lineTotal(QStringLiteral("2"), QStringLiteral("1500")) },
            { b, QStringLiteral("3"), QStringLiteral("2000.5"), lineTotal(QStringLiteral("3"), QStringLiteral("2000.5")) } };
        const QString stockBefore = test::snapshot({ QStringLiteral("produits"), QStringLiteral("ventes") });
        // With no existing request, saveDemande creates one and returns its id.
        const qint64 id = saveDemande(form, std::nullopt);

        const std::optional<Demande> stored = DemandeDB().getDemandeById(id);
        QVERIFY(stored);
        // The stored total is the sum of the exact line totals, 3000 + 6001.5 = 9001.5, not of
        // rounded amounts.
        QCOMPARE(stored->total, 9001.5);
        // form.statut was never set, yet a new request is stored en_attente.
        QCOMPARE(stored->statut, kEnAttente);
        QCOMPARE(stored->type, kProforma);
        QVERIFY(!stored->observations); // an empty box stores none
        // Creation sets createdAt to the current time and leaves updatedAt empty.
        QCOMPARE(*stored->createdAt, Clock::nowMs());
        QVERIFY(!stored->updatedAt);
        const QList<DemandeDetail> lines = DemandeDB().getDetailsForDemande(id);
        QCOMPARE(lines.size(), 2);
        // The lines are stored in form order, so index 1 is the Fer line.
        QCOMPARE(lines.at(1).produitId, b);
        QCOMPARE(lines.at(1).quantite, 3);
        QCOMPARE(lines.at(1).total, 6001.5);
        // A request moves no stock and writes no sale.
        QCOMPARE(test::snapshot({ QStringLiteral("produits"), QStringLiteral("ventes") }), stockBefore);
    }

    void checkFormMessages()
    {
        DemandeForm form;
        // The client is checked before the lines.
        QCOMPARE(checkForm(form), QStringLiteral("Veuillez sélectionner un client"));
        form.clientId = 3;
        QCOMPARE(checkForm(form), QStringLiteral("Veuillez ajouter au moins un produit"));
        // A line built without a total still passes the check.
        form.lines << FormLine { 4, QStringLiteral("1"), QStringLiteral("10") };
        QVERIFY(checkForm(form).isEmpty());
        // A unit price that does not read is refused, never taken as 0.
        form.lines << FormLine { 4, QStringLiteral("2"), QStringLiteral("5 000 F"), 0 };
        QCOMPARE(checkForm(form), QStringLiteral("Montant invalide"));
        // unreadablePrixLine gives the 0-based index of the first line whose price does not read,
        // or −1 when every price reads.
        QCOMPARE(unreadablePrixLine(form), 1);
        form.lines[1].prixUnitaire = QString();
        // An empty price counts as unreadable too.
        QCOMPARE(unreadablePrixLine(form), 1);
        // Grouping with a no-break space (U+00A0) reads as 5000, so the form passes again.
        form.lines[1].prixUnitaire = QStringLiteral("5\u00A0000");
        QCOMPARE(unreadablePrixLine(form), -1);
        QVERIFY(checkForm(form).isEmpty());
        // buildDetails turns the grouped price text into the number 5000.
        QCOMPARE(buildDetails(form, 9).at(1).prixUnitaire, 5000.0);
    }

    // A line that cannot become a sale line is refused by the form, by the save and by the
    // approval, with its number; nothing is written.
    void linesThatCannotBeSold_data()
    {
        QTest::addColumn<int>("produit"); // 0: a stored product, 1: none (id 0), 2: a product deleted since
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("problem"); // after "Ligne 2 : "
        QTest::addColumn<bool>("formSees"); // the form alone can tell
        // The three line problems that the form, the save and the approval all report.
        const QString quantite = QStringLiteral("la quantité doit être un nombre entier d'au moins 1");
        const QString prix = QStringLiteral("le prix unitaire doit être supérieur à 0");
        const QString produit = QStringLiteral("produit introuvable. Choisissez un produit ou supprimez la ligne.");
        QTest::newRow("negative quantity") << 0 << "-3"
                                           << "1000" << quantite << true;
        QTest::newRow("quantity 0") << 0 << "0"
                                    << "1000" << quantite << true;
        QTest::newRow("fractional quantity") << 0 << "2.5"
                                             << "1000" << quantite << true;
        QTest::newRow("unreadable quantity") << 0 << "deux"
                                             << "1000" << quantite << true;
        QTest::newRow("price 0") << 0 << "2"
                                 << "0" << prix << true;
        QTest::newRow("negative price") << 0 << "2"
                                        << "-5" << prix << true;
        QTest::newRow("unreadable price") << 0 << "2"
                                          << "cher" << prix << true;
        QTest::newRow("no product") << 1 << "2"
                                    << "1000" << produit << true;
        QTest::newRow("product deleted") << 2 << "2"
                                         << "1000" << produit << false;
        // With no product and both the quantity and the price bad, the product problem is the one
        // reported.
        QTest::newRow("no product comes first") << 1 << "0"
                                                << "0" << produit << true;
    }
    void linesThatCannotBeSold()
    {
        QFETCH(int, produit);
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(QString, problem);
        QFETCH(bool, formSees);
        TestEnv env;
        const qint64 clientId = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        const qint64 gone = test::addProduit(QStringLiteral("Fer"), 3000, 20);
        // The second line's product: a stored product, id 0, or a product deleted once the line is
        // stored.
        const qint64 second = produit == 0 ? a : produit == 1 ? 0 : gone;
        // A waiting request whose second line is the bad one, stored as an older build stored it.
        const qint64 id = storeDemande(clientId, 5000, { { a, { 1, 5000 } } });
        // The stored line holds whatever readQuantite and readPrix make of the bad texts, and its
        // total is their product.
        const qint64 q = readQuantite(quantite);
        const double p = readPrix(prix);
        DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, id, second, q, p, double(q) * p, std::nullopt });
        // The product is deleted only after the line referring to it is stored.
        if (produit == 2)
            ProduitDB().remove(gone);
        // Lines are numbered from 1 in messages, so the second line is "Ligne 2".
        const QString message = QStringLiteral("Ligne 2 : ") + problem;

        DemandeForm form;
        form.clientId = clientId;
        form.date = Clock::now();
        form.lines
            = { { a, QStringLiteral("1"), QStringLiteral("5000"), 5000 }, { second, quantite, prix, lineTotal(quantite, prix) } };
        // A price the form cannot read is refused as an amount before the line rules.
        const QString formMessage = format::parseAmount(prix) ? message : QStringLiteral("Montant invalide");
        // When formSees is false, checkForm accepts the form, and only the save and the approval
        // can find the problem.
        QCOMPARE(checkForm(form), formSees ? formMessage : QString());

        const QString before = test::snapshot(requestTables());
        // Both a creation (no existing copy) and an edit of the stored request must throw with the
        // same message.
        for (const std::optional<Demande>& existing : { std::optional<Demande>(), DemandeDB().getDemandeById(id) }) {
            try {
                saveDemande(form, existing);
                QFAIL("saved");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.message(), message);
            }
        }
        try {
            // The approval works from the stored lines, so it meets the same bad second line.
            approveDemande(id, Clock::now());
            QFAIL("approved");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(test::snapshot(requestTables()), before);
        // The request is still waiting after all three refusals.
        QCOMPARE(DemandeDB().getDemandeById(id)->statut, kEnAttente);
    }

    // The form offers a request only the statuses it may move to: once it has left
    // "en_attente" it never goes back.
    void statutChoicesFollowTheStoredStatus_data()
    {
        QTest::addColumn<QString>("stored"); // "-": a new request
        // The statuses statutChoices must offer, in order.
        QTest::addColumn<QStringList>("values");
        const QStringList all { kEnAttente, kApprouve, kRefuse, kConverti };
        const QStringList decided { kApprouve, kRefuse, kConverti };
        QTest::newRow("new") << "-" << all;
        QTest::newRow("waiting") << kEnAttente << all;
        QTest::newRow("approved") << kApprouve << decided;
        QTest::newRow("refused") << kRefuse << decided;
        QTest::newRow("converted") << kConverti << decided;
        // An unknown stored status is offered first, followed by the decided statuses, so saving
        // without changing it stays possible.
        QTest::newRow("unknown status kept, first") << "a_livrer" << QStringList { "a_livrer" } + decided;
    }
    void statutChoicesFollowTheStoredStatus()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, values);
        // "-" in the data stands for a new request, with no stored status.
        const std::optional<QString> from = stored == QLatin1String("-") ? std::nullopt : std::optional<QString>(stored);
        QStringList offered;
        for (const Option& o : statutChoices(from))
            offered << o.value;
        QCOMPARE(offered, values);
        // en_attente may be saved exactly when it is offered.
        QCOMPARE(canSaveStatut(from, kEnAttente), values.contains(kEnAttente));
        // The first offered value can always be saved, including an unknown stored status.
        QVERIFY(canSaveStatut(from, values.first()));
        QVERIFY(!canSaveStatut(from, QStringLiteral("autre")));
    }

    // A request is turned into a sale once: an approved request saved back "En attente" (from
    // the stored copy, or from a form opened before the approval) is refused, and a second
    // approval writes no second sale.
    void approvedRequestNeverWaitsAgain_data()
    {
        // Chooses which copy saveDemande gets as existing: the one read before the approval, still
        // en_attente, or one read again afterwards.
        QTest::addColumn<bool>("staleForm");
        QTest::newRow("form opened after the approval") << false;
        QTest::newRow("form opened before the approval") << true;
    }
    void approvedRequestNeverWaitsAgain()
    {
        QFETCH(bool, staleForm);
        TestEnv env;
        const qint64 clientId = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        const qint64 id = storeDemande(clientId, 15000, { { a, { 3, 5000 } } });
        // Read before the approval, so this copy still says en_attente.
        const Demande waiting = *DemandeDB().getDemandeById(id);
        approveDemande(id, Clock::now());
        // Approving 3 units takes the stock of 20 down to 17.
        QCOMPARE(test::stockOf(a), 17);

        DemandeForm form;
        form.clientId = clientId;
        form.date = waiting.date;
        form.statut = kEnAttente;
        // lineFrom turns a stored detail back into a form line.
        form.lines << lineFrom(DemandeDB().getDetailsForDemande(id).first());
        const QString approved = test::snapshot(requestTables());
        try {
            // Even the stale copy, which still says en_attente, is refused, so the refusal does
            // not rest on the status in the passed copy alone.
            saveDemande(form, staleForm ? waiting : *DemandeDB().getDemandeById(id));
            QFAIL("put back on hold");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("Une demande qui n'est plus en attente ne peut pas y revenir"));
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, approveDemande(id, Clock::now()));
        QCOMPARE(test::snapshot(requestTables()), approved);
        // Still a single sale, and the stock untouched at 17.
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 1);
        QCOMPARE(test::stockOf(a), 17);

        // Its other fields may still change.
        form.statut = kConverti;
        form.observations = QStringLiteral("Livrée");
        saveDemande(form, *DemandeDB().getDemandeById(id));
        QCOMPARE(DemandeDB().getDemandeById(id)->statut, kConverti);
    }

    void editRewritesLinesAndKeepsStamps()
    {
        TestEnv env;
        const qint64 clientId = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 other = test::addClient(QStringLiteral("Ali"), QStringLiteral("76"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 10);
        // Three lines of 100, 200 and 300, which make up the stored total of 600.
        const qint64 id = storeDemande(clientId, 600, { { a, { 1, 100 } }, { a, { 2, 100 } }, { a, { 3, 100 } } });
        const Demande before = *DemandeDB().getDemandeById(id);
        const QList<DemandeDetail> oldLines = DemandeDB().getDetailsForDemande(id);

        DemandeForm form;
        form.clientId = other;
        form.type = kProforma;
        form.statut = kApprouve; // only recorded: no sale
        form.date = before.date;
        form.observations = QString(); // emptied: the stored text stays
        // Only the first two lines are kept, so the new total is 100 + 200 = 300.
        for (const DemandeDetail& d : oldLines.mid(0, 2))
            form.lines << lineFrom(d);
        // lineFrom writes the stored price back as the text "100.0".
        QCOMPARE(form.lines.at(1).prixUnitaire, QStringLiteral("100.0"));
        // One minute passes, so any stamp rewritten by the save would differ from the stored one.
        Clock::advance(60000);
        // Saving an edit returns the id of the same request.
        QCOMPARE(saveDemande(form, before), id);

        const Demande after = *DemandeDB().getDemandeById(id);
        QCOMPARE(after.clientId, other);
        QCOMPARE(after.statut, kApprouve);
        QCOMPARE(after.total, 300.0);
        QCOMPARE(after.observations, before.observations);
        QCOMPARE(after.createdAt, before.createdAt);
        // The edit keeps both stamps, updatedAt included; the approval, by contrast, does set it.
        QCOMPARE(after.updatedAt, before.updatedAt);
        const QList<DemandeDetail> lines = DemandeDB().getDetailsForDemande(id);
        QCOMPARE(lines.size(), 2);
        for (const DemandeDetail& l : lines)
            QVERIFY(*l.id > *oldLines.last().id); // written anew
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 0);

        // A failure while writing the lines leaves the request and its lines as they were.
        const QString stored = test::snapshot(requestTables());
        // One line fewer and a new note, so a partly written save would show in the snapshot.
        form.lines.removeLast();
        form.observations = QStringLiteral("autre");
        // Arms a failure on inserts into demande_details until dropFailure is called.
        test::injectFailure(QStringLiteral("BEFORE INSERT ON demande_details"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveDemande(form, after));
        test::dropFailure();
        QCOMPARE(test::snapshot(requestTables()), stored);

        // A request deleted meanwhile is not written back as lines without their request.
        DemandeDB().deleteDemande(id);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveDemande(form, after));
        // After the deletion there is no line left at all, neither the old lines nor new ones
        // written without their request.
        QCOMPARE(test::rowCount(QStringLiteral("demande_details")), 0);
    }

    void approvalWritesTheSale()
    {
        TestEnv env;
        const qint64 clientId = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        const qint64 b = test::addProduit(QStringLiteral("Fer"), 12000, 5);
        // The stored total, not the lines' sum, becomes the sale's total.
        const qint64 id = storeDemande(clientId, 25000, { { a, { 3, 4000 } }, { b, { 1, 12000.5 } } });
        // Five seconds pass, so the sale's stamps can only come from the approval.
        Clock::advance(5000);

        // approveDemande returns the new sale's id, and the date it is given becomes the sale's
        // date.
        const qint64 venteId = approveDemande(id, Clock::now());
        const QList<Vente> ventes = VenteDB().getAllVentes();
        QCOMPARE(ventes.size(), 1);
        QCOMPARE(*ventes.first().id, venteId);
        QCOMPARE(ventes.first().clientId, clientId);
        QCOMPARE(ventes.first().total, 25000.0);
        QCOMPARE(ventes.first().date, Clock::now());
        QCOMPARE(*ventes.first().createdAt, Clock::nowMs());
        const QList<VenteDetail> lines = VenteDB().getDetailsForVente(venteId);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).produitId, a);
        QCOMPARE(lines.at(0).quantite, 3);
        QCOMPARE(lines.at(0).prixUnitaire, 4000.0);
        // Each sale line copies the request line's product, quantity, unit price and total.
        QCOMPARE(lines.at(1).total, 12000.5);
        QCOMPARE(test::stockOf(a), 17);
        // Each product loses its sold quantity: 20 − 3 = 17 and 5 − 1 = 4.
        QCOMPARE(test::stockOf(b), 4);
        // The approval records no payment.
        QCOMPARE(test::rowCount(QStringLiteral("payments")), 0);
        const Demande approved = *DemandeDB().getDemandeById(id);
        QCOMPARE(approved.statut, kApprouve);
        // The approval stamps the request's updatedAt.
        QCOMPARE(*approved.updatedAt, Clock::nowMs());
        QCOMPARE(DemandeDB().getDetailsForDemande(id).size(), 2); // the request keeps its lines

        // A second approval (a screen loaded before the first) writes nothing.
        const QString after = test::snapshot(requestTables());
        try {
            approveDemande(id, Clock::now());
            QFAIL("approved twice");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("la demande n'est plus en attente"));
        }
        QCOMPARE(test::snapshot(requestTables()), after);
    }

    // Each row arms a failure at one stage of the approval. A failure while the sale is written
    // comes back with the "Erreur lors de la création de la vente: " prefix, while a failure on
    // the status update comes back bare.
    void failedApprovalWritesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        QTest::newRow("sale") << "BEFORE INSERT ON ventes"
                              << "Erreur lors de la création de la vente: boom";
        // Only the second sale line (product b, quantity 1) fails, after the first line is already
        // written, so that first line must be undone too.
        QTest::newRow("second line") << "BEFORE INSERT ON vente_details WHEN NEW.quantite = 1"
                                     << "Erreur lors de la création de la vente: boom";
        QTest::newRow("stock decrease") << "BEFORE UPDATE ON produits"
                                        << "Erreur lors de la création de la vente: boom";
        QTest::newRow("status") << "BEFORE UPDATE ON demandes"
                                << "boom";
    }
    void failedApprovalWritesNothing()
    {
        TestEnv env;
        const qint64 clientId = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        const qint64 b = test::addProduit(QStringLiteral("Fer"), 12000, 5);
        const qint64 id = storeDemande(clientId, 25000, { { a, { 3, 5000 } }, { b, { 1, 10000 } } });
        QFETCH(QString, event);
        QFETCH(QString, message);
        const QString before = test::snapshot(requestTables());
        test::injectFailure(event);
        try {
            approveDemande(id, Clock::now());
            QFAIL("no error");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), message);
        }
        test::dropFailure();
        // Nothing from any stage remains, and the request is still waiting.
        QCOMPARE(test::snapshot(requestTables()), before);
        QCOMPARE(DemandeDB().getDemandeById(id)->statut, kEnAttente);
        // Once the fault is gone the same request can be approved.
        approveDemande(id, Clock::now());
        QCOMPARE(test::stockOf(a), 17);
    }

    void onlyWaitingRequestsAreApproved_data()
    {
        QTest::addColumn<QString>("statut");
        QTest::newRow("refused") << kRefuse;
        // A status set to approuve through the form wrote no sale, yet it still blocks the
        // approval.
        QTest::newRow("approved in the form") << kApprouve;
        QTest::newRow("converted") << kConverti;
    }
    void onlyWaitingRequestsAreApproved()
    {
        TestEnv env;
        QFETCH(QString, statut);
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        const qint64 id = storeDemande(1, 5000, { { a, { 1, 5000 } } }, statut);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, approveDemande(id, Clock::now()));
        // id + 1 was never stored, so the approval has no request to work on.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, approveDemande(id + 1, Clock::now())); // deleted
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 0);
        // The stock stays at 20 after both refusals.
        QCOMPARE(test::stockOf(a), 20);
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestDemandes)
#include "test_demandes.moc"
