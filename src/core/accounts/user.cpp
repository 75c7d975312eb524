/*
 * Maps the eight account roles to their stored names, labels, icons and colours through one table,
 * and gives an account its password handling, field checks and access rules. kRoles is both
 * indexed by the role's enum value and walked in order, so its rows must follow the enum's order.
 * The converters RoleName, ActiveFlag and NullableText tell kFields how to write and read the
 * columns that need more than a plain copy. toMap and fromMap both go through kFields, so a column
 * added to the account must be listed there.
 */
#include "accounts/user.h"

#include "records/record_fields.h"
#include "util/clock.h"
#include "util/password_hash.h"

#include <QHash>
#include <QRegularExpression>

namespace velmora {

namespace {
// One row of kRoles; every colour is given with a full-opacity alpha byte.
struct RoleInfo {
    UserRole role;
    const char* name;
    const char* label;
    const char* icon;
    QRgb colour;
};

constexpr RoleInfo kRoles[] = {
    { UserRole::admin, "admin", "Administrateur", "admin_panel_settings", 0xFFF44336 },
    { UserRole::comptable, "comptable", "Comptable", "account_balance", 0xFF2196F3 },
    { UserRole::manager, "manager", "Manager", "manage_accounts", 0xFF9C27B0 },
    { UserRole::agent, "agent", "Agent", "person", 0xFF4CAF50 },
    { UserRole::vendeur, "vendeur", "Vendeur", "shopping_cart", 0xFFFF9800 },
    { UserRole::caissier, "caissier", "Caissier", "point_of_sale", 0xFF009688 },
    { UserRole::stockiste, "stockiste", "Stockiste", "inventory", 0xFF3F51B5 },
    { UserRole::superviseur, "superviseur", "Superviseur", "supervisor_account", 0xFFFFC107 },
};

// Indexes by enum value, so admin reads row 0 and superviseur row 7; precondition: role is one of
// the eight enum values.
const RoleInfo& info(UserRole role) { return kRoles[static_cast<int>(role)]; }

// The role, stored by name; anything else reads as agent.
struct RoleName {
    static QVariant write(UserRole v) { return roleName(v); }
    static UserRole read(const rec::Row& r, const char* key)
    {
        const QVariant role = r.value(key);
        // A non-text value, NULL included, reads as agent. A text that names no role also reads as
        // agent, through roleFromName.
        return role.typeId() == QMetaType::QString ? roleFromName(role.toString()) : UserRole::agent;
    }
};

// The active flag, stored as 1 or 0; only a value of exactly 1 reads as active.
struct ActiveFlag {
    static QVariant write(bool v) { return v ? 1 : 0; }
    static bool read(const rec::Row& r, const char* key)
    {
        const QVariant v = r.value(key);
        // An integer 1 or a real 1.0 reads as active; 2, 0.5, the text "1" or NULL all read as
        // inactive.
        if (rec::isInteger(v))
            return v.toLongLong() == 1;
        if (rec::isReal(v))
            return v.toDouble() == 1.0;
        return false;
    }
};

// The e-mail and the full name: NULL reads as a null text, which the account keeps, so that
// writing the account back leaves the column NULL.
struct NullableText {
    static QVariant write(const QString& v) { return v; }
    static QString read(const rec::Row& r, const char* key) { return rec::optText(r, key).value_or(QString()); }
};

// The three date fields use rec::field's default converter; the other six name one.
constexpr rec::Fields kFields {
    rec::field<rec::Text>("username", &User::username),
    rec::field<rec::Text>("password", &User::password),
    rec::field<NullableText>("email", &User::email),
    rec::field<NullableText>("nomComplet", &User::nomComplet),
    rec::field<RoleName>("role", &User::role),
    rec::field<ActiveFlag>("isActive", &User::isActive),
    rec::field("createdAt", &User::createdAt),
    rec::field("updatedAt", &User::updatedAt),
    rec::field("lastLoginAt", &User::lastLoginAt),
};
} // namespace

// Follows kRoles' order, which is the enum's order.
QList<UserRole> allRoles()
{
    QList<UserRole> roles;
    for (const auto& r : kRoles)
        roles << r.role;
    return roles;
}

QString roleName(UserRole role) { return QLatin1String(info(role).name); }
QString roleLabel(UserRole role) { return QString::fromUtf8(info(role).label); }
QString roleIconName(UserRole role) { return QLatin1String(info(role).icon); }
QColor roleColor(UserRole role) { return QColor::fromRgb(info(role).colour); }

// Compares exactly, case included: "Admin" or an empty text names no role and reads as agent.
UserRole roleFromName(const QString& name)
{
    for (const auto& r : kRoles) {
        if (name == QLatin1String(r.name))
            return r.role;
    }
    return UserRole::agent;
}

// Only the password is transformed and the texts are kept as given; a throw from hashPassword
// leaves the call without an account.
User User::createUser(
    const QString& email, const QString& nomComplet, const QString& password, UserRole role, const QString& username)
{
    User u;
    u.username = username;
    u.password = hashPassword(password);
    u.email = email;
    u.nomComplet = nomComplet;
    u.role = role;
    u.isActive = true;
    u.createdAt = Clock::now();
    return u;
}

QString User::hashPassword(const QString& password) { return password_hash::hash(password); }

bool User::verifyPassword(const QString& password) const { return password_hash::verify(this->password, password); }

bool User::hasLegacyDigest() const { return password_hash::isLegacyDigest(password); }

bool User::isDigest(const QString& text) { return password_hash::isStoredForm(text); }

// Counts UTF-16 code units: "ab" fails and "abc" passes.
bool User::isValidUsername(const QString& username) { return username.size() >= 3; }

bool User::isValidPassword(const QString& password) { return password.size() >= 6; }

bool User::isValidEmail(const QString& email)
{
    // Word characters are ASCII only, and the match covers the whole text (no final newline).
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9_\\-.]+@([A-Za-z0-9_\\-]+\\.)+[A-Za-z0-9_\\-]{2,4}\\z"));
    return re.match(email).hasMatch();
}

// All three must hold, so an unsaved account with no id is never the main administrator.
bool User::isMainAdmin() const { return role == UserRole::admin && username == QLatin1String("admin") && id && *id == 1; }

bool User::canCreateRole(UserRole role, const std::optional<User>& creator)
{
    // Example: creating an admin with no creator or with an admin creator is allowed, and with a
    // manager creator it is refused; any other role is allowed whoever the creator is.
    return !(role == UserRole::admin && creator && creator->role != UserRole::admin);
}

bool User::canAccess(const QString& feature) const
{
    using R = UserRole;
    static const QHash<QString, QList<UserRole>> table = {
        { QStringLiteral("dashboard"), { R::admin, R::manager, R::superviseur } },
        { QStringLiteral("admin_panel"), { R::admin, R::manager, R::superviseur } },
        { QStringLiteral("comptabilite"), { R::admin, R::comptable, R::manager } },
        { QStringLiteral("rododan_stock"), { R::admin, R::manager, R::stockiste, R::superviseur } },
        { QStringLiteral("ventes"), { R::admin, R::manager, R::vendeur, R::caissier, R::agent } },
        { QStringLiteral("rapports"), { R::admin, R::comptable, R::manager, R::superviseur } },
        { QStringLiteral("rododan_utilisateurs"), { R::admin, R::manager } },
        { QStringLiteral("parametres"), { R::admin, R::manager } },
        { QStringLiteral("cloture_caisse"), { R::admin, R::manager } },
    };
    const auto it = table.constFind(feature);
    // Example: an agent gets true for "ventes" and for an unlisted key, and false for "dashboard".
    return it == table.cend() || it->contains(role);
}

QVariantMap User::toMap() const { return kFields.toMap(*this); }

User User::fromMap(const QVariantMap& m) { return kFields.read<User>(rec::MapRow(m)); }

} // namespace velmora
