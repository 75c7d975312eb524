/*
 * Tests the boutique profile settings: importing logo and header images as copies into the app's
 * own pictures folder, deleting replaced or removed images only on commit and undoing pending
 * changes on discard, the tax and email field checks, building a Boutique record from form fields,
 * refusing to overwrite an unreadable stored profile, and the summary rows. The image and database
 * tests build a TestEnv, most of them at the fixed time kNow, so each copy's name carries a known
 * millisecond stamp. Between its construction and a commit or discard, a BoutiqueImages keeps the
 * paths in use and the files it would delete or drop.
 */
#include "database/database_error.h"
#include "database/sql.h"
#include "settings/boutique_db.h"
#include "settings/boutique_form_rules.h"
#include "settings/boutique_images.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace velmora;
using velmora::settings::BoutiqueFields;
using velmora::test::TestEnv;
using Kind = BoutiqueImages::Kind;

namespace {

// Fixed epoch-millisecond time given to TestEnv; an imported copy is named after its kind and this
// number, such as logo_1765650000000.png.
const qint64 kNow = 1765650000000;

// Creates the parent folders, then a file of the wanted byte size by resizing an empty file, so
// the size limit can be tested without writing data; the path is returned even if the open failed.
QString makeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.resize(size);
    return path;
}

// Puts a source file under the test root's picked folder, standing for a file chosen by the user;
// it is 100 bytes unless a size is given.
QString picked(const TestEnv& env, const QString& name, qint64 size = 100)
{
    return makeFile(env.root() + QStringLiteral("/picked/") + name, size);
}

// Plain files in the app's pictures folder, sorted by name, so comparisons with expected lists do
// not depend on directory order.
QStringList ownFiles() { return QDir(BoutiqueImages::folder()).entryList(QDir::Files, QDir::Name); }

// A stored profile whose logo and header image are copies made earlier.
Boutique storedProfile(const QString& logo, const QString& header)
{
    // Starts from whatever getBoutique returns, writes it back with the two paths, then reads it
    // again so the caller gets the record as stored.
    Boutique b = BoutiqueDB().getBoutique();
    b.logoPath = logo;
    b.headerImagePath = header;
    BoutiqueDB().upsertBoutique(b);
    return BoutiqueDB().getBoutique();
}

} // namespace

class TestBoutiqueProfile : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the source name, its size in bytes, the expected message and the expected
    // copy name; an empty copy name means the import must fail and leave the folder empty.
    void importLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("copy");
        // 10485760 bytes is 10 × 1024 × 1024, the largest size accepted; one byte more is refused.
        QTest::newRow("exactly 10 MB") << "a.png" << qint64(10485760) << "Logo importé avec succès"
                                       << "logo_1765650000000.png";
        QTest::newRow("one byte more") << "a.png" << qint64(10485761) << "Le fichier est trop volumineux. Taille maximale: 10 MB"
                                       << "";
        // The copy keeps the source extension with its case, so .JPG stays upper case.
        QTest::newRow("upper-case extension") << "PHOTO.JPG" << qint64(10) << "Logo importé avec succès"
                                              << "logo_1765650000000.JPG";
        // Only the part after the last dot counts as the extension, so x.y.webp is accepted and
        // copied as .webp.
        QTest::newRow("webp") << "x.y.webp" << qint64(10) << "Logo importé avec succès"
                              << "logo_1765650000000.webp";
        QTest::newRow("not an image type") << "notes.txt" << qint64(10)
                                           << "Erreur lors de l'importation: format non pris en charge (.txt)"
                                           << "";
        // With no dot in the name, the message quotes the whole name instead of an extension.
        QTest::newRow("no extension") << "logo" << qint64(10) << "Erreur lors de l'importation: format non pris en charge (logo)"
                                      << "";
    }

    void importLimits()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        QFETCH(QString, copy);
        // The clock is fixed at kNow, which makes the copy name predictable.
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        const QString source = picked(env, name, size);
        // Neither a logo nor a header is in use at the start.
        BoutiqueImages images(std::nullopt, std::nullopt);
        const auto outcome = images.importImage(Kind::Logo, source);
        QCOMPARE(outcome.message, message);
        // ok is expected exactly when a copy is expected.
        QCOMPARE(outcome.ok, !copy.isEmpty());
        QCOMPARE(ownFiles(), copy.isEmpty() ? QStringList() : QStringList { copy });
        // On success the path in use is the pictures folder plus the copy name; on failure no path
        // is set.
        QCOMPARE(images.path(Kind::Logo),
            copy.isEmpty() ? std::nullopt : std::optional<QString>(BoutiqueImages::folder() + "/" + copy));
        // The source is copied, never moved: it still exists afterwards.
        QVERIFY(QFileInfo::exists(source));
    }

    void importOfAFileGoneSinceChoosing()
    {
        TestEnv env;
        BoutiqueImages images(std::nullopt, std::nullopt);
        // A header import from a path that was never created.
        const auto outcome = images.importImage(Kind::Header, env.root() + QStringLiteral("/gone.png"));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Le fichier sélectionné n'existe plus."));
        // The failed import leaves the header path unset.
        QCOMPARE(images.path(Kind::Header), std::nullopt);
    }

    // A new logo replaces the old one: the old file stays until the profile is saved with the
    // new path, then goes; the header image is left alone.
    void replacedLogoRemovedAfterTheSave()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        // The existing copies are placed straight into the pictures folder, as an earlier import
        // would have left them.
        const QString oldLogo = makeFile(BoutiqueImages::folder() + QStringLiteral("/logo_1000.png"), 10);
        const QString header = makeFile(BoutiqueImages::folder() + QStringLiteral("/header_1000.jpg"), 10);
        const Boutique stored = storedProfile(oldLogo, header);

        // The object starts from the stored paths, which are what a discard would go back to.
        BoutiqueImages images(stored.logoPath, stored.headerImagePath);
        // Moving the clock on by 5 gives the new copy the stamp 1765650000005 instead of kNow.
        Clock::advance(5);
        QVERIFY(images.importImage(Kind::Logo, picked(env, "new.png")).ok);
        const QString newLogo = BoutiqueImages::folder() + QStringLiteral("/logo_1765650000005.png");
        QCOMPARE(images.path(Kind::Logo), newLogo);
        // Before the save the replaced logo must still exist, so a cancelled form can still use
        // it.
        QVERIFY(QFileInfo::exists(oldLogo));

        // The test saves the record itself; commit only deletes files, so it is called after
        // upsertBoutique.
        Boutique changed = stored;
        changed.logoPath = images.path(Kind::Logo);
        BoutiqueDB().upsertBoutique(changed);
        images.commit();
        // Only the replaced logo is deleted; the header, which was not touched, stays.
        QCOMPARE(ownFiles(), (QStringList { "header_1000.jpg", "logo_1765650000005.png" }));
        QCOMPARE(BoutiqueDB().getBoutique().logoPath, newLogo);
    }

    // "Annuler" after an import: the stored logo keeps its file, the unsaved copy is gone.
    void importThenCancelKeepsTheStoredLogo()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        const QString oldLogo = makeFile(BoutiqueImages::folder() + QStringLiteral("/logo_1000.png"), 10);
        const Boutique stored = storedProfile(oldLogo, QString());

        BoutiqueImages images(stored.logoPath, stored.headerImagePath);
        QVERIFY(images.importImage(Kind::Logo, picked(env, "a.png")).ok);
        QVERIFY(images.importImage(Kind::Header, picked(env, "b.png")).ok);
        // The stored logo plus the two new copies.
        QCOMPARE(ownFiles().size(), 3);
        // discard deletes the copies made since construction and restores the paths given to the
        // constructor.
        images.discard();
        QCOMPARE(ownFiles(), QStringList { "logo_1000.png" });
        QCOMPARE(images.path(Kind::Logo), oldLogo);
        // The database row is not touched by discard.
        QCOMPARE(BoutiqueDB().getBoutique().logoPath, oldLogo);
    }

    void removal_data()
    {
        // saved chooses between commit and discard; left lists the files expected afterwards.
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("saved") << true << QStringList();
        QTest::newRow("cancelled") << false << QStringList { "logo_1000.png" };
    }

    // "Supprimer" deletes nothing until the save.
    void removal()
    {
        QFETCH(bool, saved);
        QFETCH(QStringList, left);
        TestEnv env;
        const QString oldLogo = makeFile(BoutiqueImages::folder() + QStringLiteral("/logo_1000.png"), 10);
        BoutiqueImages images(oldLogo, std::nullopt);
        // removeImage only clears the path in use; the file itself is kept until commit.
        const auto outcome = images.removeImage(Kind::Logo);
        QCOMPARE(outcome.message, QStringLiteral("Logo supprimé"));
        // Removing a header that was never set still gives its removal message.
        QCOMPARE(images.removeImage(Kind::Header).message, QStringLiteral("Image d'en-tête supprimée"));
        QCOMPARE(images.path(Kind::Logo), std::nullopt);
        QVERIFY(QFileInfo::exists(oldLogo));
        // Commit deletes the removed logo; discard keeps it and gives back its path.
        saved ? images.commit() : images.discard();
        QCOMPARE(ownFiles(), left);
        QCOMPARE(images.path(Kind::Logo), saved ? std::nullopt : std::optional<QString>(oldLogo));
    }

    // Two imports before saving: the first copy is not kept; a later save keeps the second.
    void secondImportDropsTheFirstCopy()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        BoutiqueImages images(std::nullopt, std::nullopt);
        QVERIFY(images.importImage(Kind::Logo, picked(env, "a.png")).ok);
        // Both imports happen at the same clock time, so the copies differ only in extension; the
        // unsaved png copy is deleted as soon as the gif replaces it.
        QVERIFY(images.importImage(Kind::Logo, picked(env, "b.gif")).ok); // same millisecond
        QCOMPARE(ownFiles(), QStringList { "logo_1765650000000.gif" });
        images.commit();
        // A discard after the commit leaves the committed gif in place.
        images.discard();
        QCOMPARE(ownFiles(), QStringList { "logo_1765650000000.gif" });
    }

    // A stored path outside the pictures folder (e.g. from a restored database) is never deleted.
    void foreignFilesAreNeverDeleted()
    {
        TestEnv env;
        // The stored logo lies outside BoutiqueImages::folder().
        const QString foreign = makeFile(env.root() + QStringLiteral("/elsewhere/logo.png"), 10);
        BoutiqueImages images(foreign, std::nullopt);
        QVERIFY(images.importImage(Kind::Logo, picked(env, "a.png")).ok);
        // The commit drops the replaced logo, but a file outside the pictures folder must still
        // exist afterwards.
        images.commit();
        QVERIFY(QFileInfo::exists(foreign));
    }

    void taxe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("100") << "100"
                             << "";
        QTest::newRow("0") << "0"
                           << "";
        QTest::newRow("18.5 with blanks") << " 18.5 "
                                          << "";
        QTest::newRow("100.5") << "100.5"
                               << "Taxe invalide (0-100)";
        QTest::newRow("-1") << "-1"
                            << "Taxe invalide (0-100)";
        QTest::newRow("text") << "abc"
                              << "Taxe invalide (0-100)";
        QTest::newRow("comma") << "18,5"
                               << "Taxe invalide (0-100)";
        QTest::newRow("nan") << "nan"
                             << "Taxe invalide (0-100)";
        QTest::newRow("empty") << ""
                               << "Entrez la taxe";
    }

    void taxe()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(settings::checkTaxe(text), message);
    }

    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << "a@b.bf"
                            << "";
        QTest::newRow("no at sign") << "boutique.bf"
                                    << "Email invalide";
        QTest::newRow("empty") << ""
                               << "Entrez l'email";
        // Spaces alone do not count as empty: they pass the required check and fail the format
        // check.
        QTest::newRow("spaces pass required") << "   "
                                              << "Email invalide";
    }

    void email()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(settings::checkEmail(text), message);
    }

    void savedRecord()
    {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNow);
        // Field order here is name, address, phone, email, web site, tax, IFU, RCCM; text is
        // trimmed and blank optional fields become nullopt.
        const BoutiqueFields fields { " Chez Awa ", "Rue 12, Koudougou", "+226 70", "awa@b.bf", "  ", "18", "", " R1 " };
        // With no existing profile the record has no id, createdAt is now, and
        // initialColor(nullopt) gives the default #00BFA5.
        const Boutique first = settings::buildBoutique(
            fields, std::nullopt, QStringLiteral("/l.png"), std::nullopt, settings::initialColor(std::nullopt), now);
        QCOMPARE(first.id, std::nullopt);
        QCOMPARE(first.nom, QStringLiteral("Chez Awa"));
        QCOMPARE(first.siteWeb, std::nullopt);
        QCOMPARE(first.ifu, std::nullopt);
        QCOMPARE(first.rccm, QStringLiteral("R1"));
        QCOMPARE(first.taxe, 18.0);
        QCOMPARE(first.primaryColorHex, QStringLiteral("#00BFA5"));
        QCOMPARE(first.createdAt, now);

        Boutique given = first;
        given.id = 7;
        given.createdAt = now.addDays(-30);
        // A colour that cannot be parsed falls back to the default.
        given.primaryColorHex = QStringLiteral("#XYZ");
        QCOMPARE(settings::initialColor(given), QColor(0x00, 0xBF, 0xA5));
        // The stored colour has an alpha byte in front; the rebuilt record keeps only the RGB
        // part, in upper case.
        given.primaryColorHex = QStringLiteral("#802196f3");
        // Rebuilding from an existing profile keeps its id and createdAt and sets only updatedAt
        // to now.
        const Boutique again = settings::buildBoutique(
            settings::fieldsOf(given), given, given.logoPath, given.headerImagePath, settings::initialColor(given), now);
        QCOMPARE(again.id, 7);
        QCOMPARE(again.createdAt, now.addDays(-30));
        QCOMPARE(again.updatedAt, now);
        QCOMPARE(again.primaryColorHex, QStringLiteral("#2196F3")); // alpha dropped
        // fieldsOf writes the tax 18 with one decimal; with no profile the tax field starts at 0.
        QCOMPARE(settings::fieldsOf(given).taxe, QStringLiteral("18.0"));
        QCOMPARE(settings::fieldsOf(std::nullopt).taxe, QStringLiteral("0"));
    }

    // A stored profile that cannot be read is never replaced by what a form given no profile
    // saves; such a form still writes into an empty table, and a form given the profile still
    // replaces it.
    void unreadableProfileIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("tax NULL") << "UPDATE boutique SET taxe = NULL";
        QTest::newRow("tax as a word") << "UPDATE boutique SET taxe = 'dix-huit'";
        QTest::newRow("creation date as text") << "UPDATE boutique SET createdAt = 'hier'";
    }
    void unreadableProfileIsNeverOverwritten()
    {
        QFETCH(QString, damage);
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        // The image paths are only text in the row; no files are needed.
        storedProfile(QStringLiteral("/docs/boutique_images/logo_1.png"), QStringLiteral("/docs/boutique_images/header_1.png"));
        // Damages the stored row so that reading it throws DatabaseError.
        sql::exec(damage);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, BoutiqueDB().getBoutique());
        // A snapshot of the boutique table taken before the save must still match after it.
        const QString stored = test::snapshot({ QStringLiteral("boutique") });
        const BoutiqueFields fields { "Chez Awa", "Koudougou", "+226 70", "awa@b.bf", "", "18", "", "" };
        const Boutique first = settings::buildBoutique(fields, std::nullopt, std::nullopt, std::nullopt,
            settings::initialColor(std::nullopt), QDateTime::fromMSecsSinceEpoch(kNow));
        // A save given no previous profile refuses to write while an unreadable row exists.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, settings::saveBoutique(first, std::nullopt));
        QCOMPARE(test::snapshot({ QStringLiteral("boutique") }), stored);

        // Once the table is empty, the same save inserts the row.
        sql::exec(QStringLiteral("DELETE FROM boutique"));
        settings::saveBoutique(first, std::nullopt);
        const Boutique read = BoutiqueDB().getBoutique();
        QCOMPARE(read.nom, QStringLiteral("Chez Awa"));
        Boutique changed = read;
        changed.nom = QStringLiteral("Chez Awa et fils");
        changed.id.reset(); // as the default profile of a first read: the row is found anyway
        // Given the previous profile, the save updates the single row rather than adding a second
        // one.
        settings::saveBoutique(changed, read);
        QCOMPARE(BoutiqueDB().getBoutique().nom, QStringLiteral("Chez Awa et fils"));
        QCOMPARE(test::rowCount(QStringLiteral("boutique")), 1);
    }

    void profileRows()
    {
        // defaultProfile supplies the address, phone and email expected below.
        Boutique b = BoutiqueDB::defaultProfile();
        b.siteWeb.reset();
        b.taxe = 18;
        b.rccm = QStringLiteral("BF-OUA-01");
        QStringList rows;
        for (const auto& r : settings::profileRows(b))
            rows << r.caption + QStringLiteral(": ") + r.value;
        // A missing web site shows as Non renseigné, and the tax is shown with one decimal and a
        // percent sign.
        QCOMPARE(rows,
            (QStringList { "Adresse: 123 Rue, Ville", "Téléphone: +226 123456789", "Email: contact@boutique.bf",
                "Site Web: Non renseigné", "Taxe: 18.0 %", "RCCM: BF-OUA-01" }));
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBoutiqueProfile)
#include "test_boutique_profile.moc"
