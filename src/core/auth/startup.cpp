/*
 * Runs the data-store start-up as a fixed sequence. First the engine check, then the table
 * verification, and only if that throws, the complete delete and recreate.
 */
#include "auth/startup.h"

#include "auth/auth_service.h"
#include "database/database_service.h"
#include "util/log.h"

#include <exception>

namespace velmora::startup {

namespace {
const QString kC = QStringLiteral("MAIN");

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }
} // namespace

void prepareDataStore()
{
    // Called outside any try, so an engine failure reaches the caller and no verification or reset
    // is attempted.
    DatabaseService::checkEngine();
    Log::error(kC, QStringLiteral("VÉRIFICATION ET RÉPARATION DE LA BASE DE DONNÉES..."));
    try {
        AuthService::verifyTableStructure();
        Log::success(kC, QStringLiteral("Base de données vérifiée et réparée avec succès"));
        // Returning here ensures the reset below runs only after a failed verification.
        return;
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la vérification: %1").arg(errorText(e)));
        Log::error(kC, QStringLiteral("Tentative de réinitialisation complète..."));
    }
    try {
        AuthService::deleteAndRecreateDatabase();
        Log::success(kC, QStringLiteral("Réinitialisation complète réussie"));
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la réinitialisation complète: %1").arg(errorText(e)));
    }
}

} // namespace velmora::startup
