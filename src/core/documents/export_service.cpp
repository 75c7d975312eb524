/*
 * Builds exportable tables from the record databases and turns them into CSV or XLSX, either as
 * bytes in memory or as a file written under a temporary name. getModelData picks a database by
 * key and hands its records to tableOf, which fixes the columns from the first record through
 * columnOrder and columnsOf. cellText then renders each value for CSV. writeFile sends the table
 * to writeCsv, which streams UTF-8 chunks into a QSaveFile and commits only at the end, or to
 * writeExcel, which fills a hidden file beside the target and renames it over the path. Both
 * report progress every kProgressStep rows and drop their output when the callback returns false.
 */
#include "documents/export_service.h"

#include "accounts/user_db.h"
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "documents/csv_encoder.h"
#include "documents/export_error.h"
#include "documents/xlsx_workbook.h"
#include "expenses/depense_db.h"
#include "sales/client_db.h"
#include "sales/cloture_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace velmora {

namespace {

// Progress is reported every this many rows.
constexpr qsizetype kProgressStep = 2000;

// Key order of each record's toMap (a QVariantMap sorts its keys, so the order is kept here).
QStringList columnOrder(const QString& key)
{
    // Built once, on the first call, and shared after that; each list gives a record's known keys
    // in the sequence wanted in the export.
    static const QHash<QString, QStringList> orders {
        { QStringLiteral("produits"),
            { "id", "nom", "description", "prix", "quantiteEnStock", "categorieId", "imagePath", "createdAt", "updatedAt",
                "unite" } },
        { QStringLiteral("clients"), { "id", "nom", "email", "telephone", "adresse", "createdAt", "updatedAt" } },
        { QStringLiteral("fournisseurs"), { "id", "nom", "email", "telephone", "adresse", "createdAt", "updatedAt" } },
        { QStringLiteral("categories"), { "id", "nom", "description", "createdAt", "updatedAt" } },
        { QStringLiteral("ventes"), { "id", "clientId", "date", "total", "createdAt", "updatedAt" } },
        { QStringLiteral("stocks"),
            { "id", "fournisseurId", "produitId", "quantite", "prixUnitaire", "dateEntree", "createdAt", "updatedAt" } },
        { QStringLiteral("depenses"), { "id", "montant", "description", "date", "createdAt", "updatedAt" } },
        { QStringLiteral("paiements"), { "id", "venteId", "amount", "createdAt", "updatedAt", "note" } },
        { QStringLiteral("utilisateurs"),
            { "id", "username", "password", "email", "nomComplet", "role", "isActive", "createdAt", "updatedAt",
                "lastLoginAt" } },
        { QStringLiteral("clotures"),
            { "id", "jour", "userId", "caissier", "nombreVentes", "totalVentes", "especes", "mobileMoney", "carteBancaire",
                "cheque", "virement", "autres", "depenses", "attendu", "compte", "ecart", "clotureParId", "clotureParNom",
                "createdAt" } },
    };
    // An unknown key gets an empty list, so columnsOf falls back to plain key order.
    return orders.value(key);
}

// The columns of a first row: the known order, then any other key in name order.
QStringList columnsOf(const QVariantMap& first, const QStringList& order)
{
    // For example, with order {"id","nom","prix"} and a first row holding prix, id and zeta, the
    // result is id, prix, zeta: nom is skipped because the row lacks it.
    QStringList columns;
    for (const QString& c : order)
        if (first.contains(c))
            columns << c;
    // QVariantMap iterates its keys sorted, so keys outside the known order follow the known ones
    // alphabetically.
    for (auto it = first.keyBegin(); it != first.keyEnd(); ++it)
        if (!columns.contains(*it))
            columns << *it;
    return columns;
}

// Works for any record type with toMap(). Columns come from the first record only, so a key that
// only later records carry is never exported, and a column a later record lacks gives an invalid
// QVariant in that cell.
template <typename Record> ExportTable tableOf(const QList<Record>& records, const QString& key, const QString& dropped = {})
{
    ExportTable table;
    // No records gives a table with no columns either, and the CSV writers then emit no header.
    if (records.isEmpty())
        return table;
    QVariantMap first = records.first().toMap();
    // Removing the key from the first map only keeps it out of the column list; rows are filled
    // column by column, so its value never reaches any row.
    first.remove(dropped);
    table.columns = columnsOf(first, columnOrder(key));
    table.rows.reserve(records.size());
    for (const Record& record : records) {
        const QVariantMap map = record.toMap();
        QVariantList row;
        row.reserve(table.columns.size());
        for (const QString& column : std::as_const(table.columns))
            row << map.value(column);
        table.rows << std::move(row);
    }
    return table;
}

// An empty callback counts as "go on"; otherwise the callback's answer decides whether writing
// continues.
bool report(const ExportProgress& progress, qsizetype done, qsizetype total) { return !progress || progress(done, total); }

// The path is handed over as UTF-16, so std::filesystem converts it to the native form itself
// rather than through a narrow string.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

} // namespace

// getModelInfo searches this list, while getModelData and columnOrder each keep their own list of
// keys.
const QList<ExportModel>& ExportService::models()
{
    static const QList<ExportModel> list {
        { "produits", "Produits", "Liste de tous les produits en stock", "inventory_2" },
        { "clients", "Clients", "Base de données des clients", "people" },
        { "fournisseurs", "Fournisseurs", "Liste des fournisseurs", "local_shipping" },
        { "categories", "Catégories", "Catégories de produits", "category" },
        { "ventes", "Ventes", "Historique des ventes", "point_of_sale" },
        { "stocks", "Stocks", "Rododan des stocks", "warehouse" },
        { "depenses", "Dépenses", "Suivi des dépenses", "money_off" },
        { "paiements", "Paiements", "Historique des paiements", "payments" },
        { "utilisateurs", "Utilisateurs", "Rododan des utilisateurs", "manage_accounts" },
        { "clotures", "Clôtures de caisse", "Clôtures de caisse journalières", "account_balance_wallet" },
    };
    return list;
}

// Linear search through models(); the first entry with an exactly equal key is used.
QVariantMap ExportService::getModelInfo(const QString& key)
{
    for (const ExportModel& m : models())
        if (m.key == key)
            return { { "name", m.name }, { "description", m.description }, { "icon", m.icon } };
    return { { "name", QStringLiteral("Inconnu") }, { "description", QStringLiteral("Modèle non reconnu") },
        { "icon", QStringLiteral("help_outline") } };
}

// Each branch builds a short-lived database object and reads every record of it; keys are compared
// exactly and case-sensitively.
ExportTable ExportService::getModelData(const QString& key)
{
    if (key == QLatin1String("produits"))
        return tableOf(ProduitDB().getAllProduits(), key);
    if (key == QLatin1String("clients"))
        return tableOf(ClientDB().getAllClients(), key);
    if (key == QLatin1String("fournisseurs"))
        return tableOf(FournisseurDB().getAllFournisseurs(), key);
    if (key == QLatin1String("categories"))
        return tableOf(CategorieDB().getAllCategories(), key);
    if (key == QLatin1String("ventes"))
        return tableOf(VenteDB().getAllVentes(), key);
    if (key == QLatin1String("stocks"))
        return tableOf(StockDB().getAllStocks(), key);
    if (key == QLatin1String("depenses"))
        return tableOf(DepenseDB().getAllDepenses(), key);
    if (key == QLatin1String("paiements"))
        return tableOf(PaymentDB().getAllPayments(), key);
    if (key == QLatin1String("utilisateurs"))
        return tableOf(UserDB().getAllUsers(), key, QStringLiteral("password"));
    if (key == QLatin1String("clotures"))
        return tableOf(ClotureDB().getAllClotures(), key);
    // Reached only for a key none of the branches above matched.
    throw ExportError(QStringLiteral("Modèle non reconnu: %1").arg(key));
}

// QString::number does not depend on the locale, so integers never get group separators.
QString ExportService::cellText(const QVariant& value)
{
    // An absent column (invalid QVariant) and a typed null both give an empty field.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return format::shortestReal(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    // Signed types are widened to long long and unsigned ones to unsigned long long, so no value
    // is cut short or changes sign.
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    default:
        // Dates and every other type use QVariant::toString.
        return value.toString();
    }
}

// XlsxWorkbook writes to a path, so a temporary file is created, closed so the workbook can open
// it by name, then reopened to read the finished bytes; QTemporaryFile deletes it when this
// function returns.
QByteArray ExportService::convertToExcel(const ExportTable& table)
{
    QTemporaryFile file(Paths::tempDir() + QStringLiteral("/export-XXXXXX.xlsx"));
    if (!file.open())
        throw ExportError(file.errorString());
    // The file stays on disk after close, because QTemporaryFile removes it only when destroyed.
    file.close();
    XlsxWorkbook workbook(file.fileName());
    workbook.writeHeader(table.columns);
    for (const QVariantList& row : table.rows)
        workbook.writeRow(row);
    workbook.close();
    // Reading happens after workbook.close(), so the bytes returned are those of the finished
    // workbook.
    if (!file.open())
        throw ExportError(file.errorString());
    return file.readAll();
}

// Builds the whole text in memory, unlike writeCsv; each field goes through cellText and
// csv::appendField, with commas between fields.
QByteArray ExportService::convertToCSV(const ExportTable& table)
{
    if (table.isEmpty())
        return {};
    QString text = csv::headerLine(table.columns);
    for (const QVariantList& row : table.rows) {
        // Uses the row's own size, which tableOf makes equal to the column count.
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += QLatin1Char(',');
            csv::appendField(text, cellText(row[c]));
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool ExportService::writeFile(const ExportTable& table, Format format, const QString& path, const ExportProgress& progress)
{
    // Any format other than Excel is written as CSV.
    return format == Format::Excel ? writeExcel(table, path, progress) : writeCsv(table, path, progress);
}

bool ExportService::writeCsv(const ExportTable& table, const QString& path, const ExportProgress& progress)
{
    // QSaveFile writes to its own temporary file and replaces path only on commit, so an exception
    // or early return leaves the old file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(file.errorString());
    const qsizetype total = table.size();
    QString chunk;
    // Converts the buffered text to UTF-8 and writes it; a short write counts as a failure.
    // Flushing every kProgressStep rows keeps at most that many rows of text in memory.
    auto flush = [&] {
        const QByteArray bytes = chunk.toUtf8();
        if (file.write(bytes) != bytes.size())
            throw ExportError(file.errorString());
        chunk.clear();
    };
    if (!table.isEmpty())
        chunk = csv::headerLine(table.columns);
    for (qsizetype r = 0; r < total; ++r) {
        const QVariantList& row = table.rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                chunk += QLatin1Char(',');
            csv::appendField(chunk, cellText(row[c]));
        }
        chunk += QLatin1Char('\n');
        // With 4500 rows, chunks are written and progress reported at 2000 and 4000, then the last
        // flush writes 500 rows and reports 4500 of 4500.
        if ((r + 1) % kProgressStep == 0) {
            flush();
            if (!report(progress, r + 1, total))
                return false; // the QSaveFile drops its temporary file
        }
    }
    flush();
    // A stop at this final report still discards the file, since commit comes after it.
    if (!report(progress, total, total))
        return false;
    if (!file.commit())
        throw ExportError(file.errorString());
    return true;
}

bool ExportService::writeExcel(const ExportTable& table, const QString& path, const ExportProgress& progress)
{
    // Written beside the target under a temporary name, then renamed over it in one step.
    const QFileInfo target(path);
    // The hidden name with a random suffix keeps the temporary file in the target's directory, so
    // the rename below stays within one directory.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        throw ExportError(part.errorString());
    // Closed so the workbook can open it by name; the file is still deleted on return unless
    // auto-removal is turned off.
    part.close();
    const qsizetype total = table.size();
    {
        // The workbook lives in its own scope so it is destroyed, and its file released, before
        // the rename.
        XlsxWorkbook workbook(part.fileName());
        workbook.writeHeader(table.columns);
        for (qsizetype r = 0; r < total; ++r) {
            workbook.writeRow(table.rows[r]);
            // Returning here destroys the workbook and then part, which deletes the half-written
            // file.
            if ((r + 1) % kProgressStep == 0 && !report(progress, r + 1, total))
                return false;
        }
        workbook.close();
    }
    if (!report(progress, total, total))
        return false;
    // QTemporaryFile creates its file readable by the owner only; this sets the usual owner-write,
    // all-read mode before the file takes the target's name.
    part.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    // std::filesystem::rename replaces an existing target in one step; the error_code form reports
    // a failure without throwing.
    std::filesystem::rename(fsPath(part.fileName()), fsPath(target.absoluteFilePath()), error);
    if (error)
        throw ExportError(QString::fromLocal8Bit(error.message()));
    // The temporary name no longer exists after the rename, and auto-removal is turned off so the
    // destructor does not try to delete it.
    part.setAutoRemove(false);
    return true;
}

QString ExportService::extension(Format format)
{
    return format == Format::Excel ? QStringLiteral("xlsx") : QStringLiteral("csv");
}

QString ExportService::proposedFileName(const QString& key, Format format)
{
    // For key "ventes", Excel and a clock reading of 12345, this gives "ventes_12345.xlsx".
    return key + QLatin1Char('_') + QString::number(Clock::nowMs()) + QLatin1Char('.') + extension(format);
}

} // namespace velmora
