/*
 * Runs the start-up check of the data store and turns its failures into French texts for the error
 * screen. prepareDataStore checks the engine, then verifies the users table. Only a DatabaseError
 * that reports damage, and is not a NewerDatabaseError, leads to deleteAndRecreateDatabase; every
 * other failure returns a not-ready outcome through refused. failureMessage sorts errors by type
 * and code into a newer-program text, a busy text, a temporary-access text or a general one.
 */
#include "shell/startup.h"

#include "accounts/auth_service.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "util/log.h"
#include "util/paths.h"

#include <QDir>

#include <exception>

namespace velmora::startup {

namespace {
const QString kC = QStringLiteral("MAIN");

// Builds the not-ready outcome and logs that the file was left alone; reset and keptCopy keep
// their defaults.
Outcome refused(const std::exception& e)
{
    Outcome out;
    out.ready = false;
    out.message = failureMessage(e);
    Log::error(kC, QStringLiteral("Base de données laissée telle quelle, démarrage interrompu"));
    return out;
}
} // namespace

QString failureMessage(const std::exception& error)
{
    const QString text = errorMessage(error);
    // Tested before the DatabaseError cases, so this text is returned without a wrapper even if
    // its code or transience would match them.
    if (dynamic_cast<const NewerDatabaseError*>(&error))
        return text;
    const auto* de = dynamic_cast<const DatabaseError*>(&error);
    if (de && (de->code() == 5 || de->code() == 6)) // SQLITE_BUSY, SQLITE_LOCKED
        return QStringLiteral("La base de données est utilisée par un autre programme (%1). Elle n'a pas été modifiée : "
                              "fermez ce programme puis relancez Velmora.")
            .arg(text);
    // A transient error that is not busy or locked names the support folder, so the user knows
    // where to check rights and space.
    if (de && de->isTransient())
        return QStringLiteral("La base de données ne peut pas être lue pour le moment (%1). Elle n'a pas été modifiée : "
                              "vérifiez le dossier %2 (droits d'accès, espace disque) puis relancez Velmora.")
            .arg(text, QDir::toNativeSeparators(Paths::appSupportDir()));
    return QStringLiteral("Impossible d'ouvrir la base de données : %1. Elle n'a pas été modifiée.").arg(text);
}

QString resetNotice(const QString& keptCopy)
{
    if (keptCopy.isEmpty())
        return QStringLiteral("La base de données était endommagée : une nouvelle base de données a été créée.");
    return QStringLiteral("La base de données était endommagée : une nouvelle base de données a été créée. "
                          "L'ancien fichier a été conservé ici : %1")
        .arg(QDir::toNativeSeparators(keptCopy));
}

Outcome prepareDataStore()
{
    try {
        // An engine failure stops before the database is verified, with a plain message that
        // bypasses failureMessage.
        DatabaseService::checkEngine();
    } catch (const std::exception& e) {
        Log::error(kC, errorMessage(e));
        Outcome out;
        out.ready = false;
        out.message = QStringLiteral("Impossible d'ouvrir la base de données : %1").arg(errorMessage(e));
        return out;
    }
    Log::error(kC, QStringLiteral("VÉRIFICATION ET RÉPARATION DE LA BASE DE DONNÉES..."));
    Outcome out;
    try {
        // A returned value means verifyTableStructure already recreated the database, so the
        // outcome reports a reset and the kept file while staying ready.
        if (const auto kept = AuthService::verifyTableStructure()) {
            out.reset = true;
            out.keptCopy = *kept;
        }
        Log::success(kC, QStringLiteral("Base de données vérifiée et réparée avec succès"));
        return out;
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la vérification: %1").arg(errorMessage(e)));
        // Only a file that SQLite cannot read as a database at all is replaced.
        const auto* de = dynamic_cast<const DatabaseError*>(&e);
        // A non-database error, a DatabaseError without damage, or a newer-program error returns
        // here and never reaches the reset below.
        if (!de || !de->isDamage() || dynamic_cast<const NewerDatabaseError*>(&e))
            return refused(e);
        Log::error(kC, QStringLiteral("Tentative de réinitialisation complète..."));
    }
    // reset is set before the attempt, so a failed recreation still reports reset, with an empty
    // keptCopy and ready still true.
    out.reset = true;
    try {
        out.keptCopy = AuthService::deleteAndRecreateDatabase();
        Log::success(kC, QStringLiteral("Réinitialisation complète réussie"));
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la réinitialisation complète: %1").arg(errorMessage(e)));
    }
    return out;
}

} // namespace velmora::startup
