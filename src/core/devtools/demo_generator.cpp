/*
 * Fills the database with a seeded, reproducible demo shop. It writes categories, products,
 * suppliers and clients, stock entries, sales with lines and payments, expenses, and quote
 * requests with lines, plus optional user accounts and the shop profile. Generator::run writes
 * everything inside one transaction in a fixed order, because later tables draw on ids gathered
 * earlier in m_categories, m_produits, m_fournisseurs and m_clients. A single Rng seeded from the
 * options drives every choice, so the same seed and the same now give the same rows. Timestamps
 * are milliseconds since the epoch, spread over the last days option and ending at now, and each
 * table's row count goes into the report.
 */
#include "devtools/demo_generator.h"

#include "database/database_service.h"
#include "database/sql.h"
#include "records/record_support.h"
#include "settings/boutique_db.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace velmora::demo {

namespace {

// 86,400,000: the number of milliseconds in a day, with no allowance for clock changes.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// Wraps a 64-bit Mersenne Twister that every draw consumes in a fixed order. Adding, removing or
// reordering a call anywhere changes every later value for the same seed.
class Rng {
public:
    explicit Rng(quint64 seed)
        : m_engine(seed)
    {
    }
    // Uniform in [lo, hi]; the tiny modulo bias does not matter here.
    qint64 between(qint64 lo, qint64 hi) { return lo + qint64(m_engine() % quint64(hi - lo + 1)); }
    // Keeps the top 53 bits of a draw and scales them by 2^-53, giving an evenly spaced double in
    // [0, 1).
    double unit() { return double(m_engine() >> 11) * 0x1.0p-53; }
    // True with probability p: chance(0.3) holds for about three draws in ten. A p of 0 or less is
    // never true, and a p of 1 or more is always true.
    bool chance(double p) { return unit() < p; }
    // An index in [0, n) that favours the first ones: power > 1 skews more.
    int skewed(int n, double power) { return std::min(n - 1, int(n * std::pow(unit(), power))); }
    // Uniform element of the vector; the vector must not be empty, since its size is the modulus.
    template <typename T> const T& pick(const std::vector<T>& items) { return items[size_t(m_engine() % items.size())]; }

private:
    std::mt19937_64 m_engine;
};

// Copies QString::split's parts into a std::vector for Rng::pick, empty parts included.
std::vector<QString> split(const QString& text) // '|'-separated words
{
    std::vector<QString> out;
    for (const QString& part : text.split(QLatin1Char('|')))
        out.push_back(part);
    return out;
}

// The categories, one a line: name; description; unit; lowest and highest price; nouns ('|').
const char kCategoryLines[]
    = R"(Céréales et riz;Riz, maïs, mil et farines;sac;1500;27500;Riz parfumé|Riz brisé|Maïs grain|Mil|Farine de blé|Sorgho
Huiles et graisses;Huiles de cuisine et beurres;bidon;900;22000;Huile d'arachide|Huile de palme|Huile de soja|Beurre de karité|Margarine
Boissons;Eaux, jus et sodas;bouteille;250;2500;Eau minérale|Jus de bissap|Jus de gingembre|Soda orange|Limonade|Jus de mangue
Produits laitiers;Laits, yaourts et fromages;pièce;300;6500;Lait en poudre|Lait concentré sucré|Yaourt nature|Lait caillé|Fromage fondu
Conserves;Conserves et plats préparés;boîte;350;3500;Tomate concentrée|Sardines à l'huile|Petits pois|Maïs doux|Thon au naturel
Épices et condiments;Assaisonnements, sel et épices;sachet;100;3000;Cube d'assaisonnement|Sel iodé|Poivre noir|Piment en poudre|Soumbala|Ail en poudre
Sucre et confiserie;Sucres, bonbons et biscuits;paquet;150;4500;Sucre en morceaux|Sucre en poudre|Biscuits sablés|Bonbons à la menthe|Chocolat au lait
Thé et café;Thés, cafés et infusions;paquet;300;6000;Thé vert de Chine|Café moulu|Café soluble|Infusion de kinkéliba|Thé à la menthe
Boulangerie;Pains et viennoiseries;pièce;150;2500;Pain de mie|Baguette|Croissant|Pain au chocolat|Brioche
Hygiène corporelle;Savons, dentifrices et soins;pièce;200;4500;Savon de toilette|Dentifrice|Brosse à dents|Gel douche|Déodorant|Savon au karité
Entretien ménager;Produits d'entretien de la maison;pièce;250;6000;Eau de javel|Lessive en poudre|Liquide vaisselle|Éponge|Balai|Serpillière
Quincaillerie;Visserie, serrures et petite quincaillerie;pièce;100;15000;Cadenas|Serrure|Vis à bois|Clous|Charnière|Chaîne
Électricité;Câbles, prises et appareillage;pièce;300;25000;Câble électrique|Prise murale|Interrupteur|Multiprise|Disjoncteur|Douille
Plomberie;Tuyaux, raccords et robinetterie;pièce;500;35000;Robinet|Tuyau PVC|Coude PVC|Colle PVC|Flexible de douche|Siphon
Peinture;Peintures, vernis et accessoires;pot;1500;45000;Peinture à eau|Peinture glycéro|Pinceau|Rouleau|Diluant|Vernis
Outillage;Outils à main et électroportatifs;pièce;1000;60000;Marteau|Tournevis|Pince|Scie|Mètre ruban|Perceuse
Papeterie;Cahiers, stylos et papier;pièce;50;5000;Cahier|Stylo à bille|Crayon|Gomme|Rame de papier|Enveloppe
Fournitures scolaires;Tout pour la rentrée;pièce;100;8000;Cartable|Règle|Compas|Ardoise|Craie|Trousse
Téléphonie;Téléphones et accessoires;pièce;1000;150000;Chargeur|Écouteurs|Téléphone portable|Coque|Batterie externe|Carte mémoire
Informatique;Matériel et accessoires informatiques;pièce;2500;450000;Clé USB|Souris|Clavier|Disque dur externe|Câble HDMI|Ordinateur portable
Électroménager;Petit et gros électroménager;pièce;5000;350000;Ventilateur|Fer à repasser|Mixeur|Bouilloire|Réfrigérateur|Téléviseur
Ustensiles de cuisine;Marmites, poêles et ustensiles;pièce;300;25000;Marmite|Poêle|Louche|Couteau|Passoire|Mortier
Vaisselle;Assiettes, verres et couverts;lot;500;20000;Assiettes|Verres|Tasses|Bols|Plateau|Carafe
Textile;Tissus et linge de maison;pièce;1000;30000;Pagne wax|Faso Dan Fani|Drap de lit|Serviette|Moustiquaire|Rideau
Chaussures;Chaussures et sandales;paire;1000;35000;Sandales|Tongs|Chaussures de ville|Baskets|Bottes
Cosmétiques;Soins du corps et beauté;pièce;500;15000;Crème hydratante|Lait corporel|Huile capillaire|Vernis à ongles|Rouge à lèvres
Parfumerie;Parfums et encens;flacon;1500;40000;Eau de toilette|Parfum|Encens|Eau de Cologne
Pharmacie de base;Premiers soins;boîte;200;5000;Pansements|Alcool à 90°|Coton|Compresses|Thermomètre
Bébé et puériculture;Soins et repas de bébé;paquet;500;25000;Couches bébé|Lingettes|Biberon|Lait infantile|Talc
Jouets;Jeux et jouets;pièce;500;20000;Ballon|Poupée|Voiture miniature|Jeu de société|Puzzle
Sport;Articles de sport;pièce;1000;50000;Maillot|Ballon de football|Corde à sauter|Filet|Gourde
Jardinage;Outils, semences et engrais;pièce;500;30000;Arrosoir|Houe|Daba|Semences|Engrais NPK|Sécateur
Matériaux de construction;Ciment, fer et agrégats;sac;500;15000;Ciment|Fer à béton|Brique|Sable|Gravier|Tôle ondulée
Automobile;Entretien et pièces auto;pièce;1000;60000;Huile moteur|Liquide de frein|Ampoule de phare|Essuie-glace|Batterie
Cycles et motos;Pièces pour vélos et motos;pièce;300;40000;Chambre à air|Pneu|Chaîne de vélo|Casque|Rétroviseur
Éclairage;Ampoules, lampes et piles;pièce;300;25000;Ampoule LED|Lampe torche|Lampe solaire|Néon|Piles
Emballages;Sacs, cartons et films;paquet;100;8000;Sachets plastiques|Sacs kraft|Cartons|Film alimentaire|Papier aluminium
Alimentation animale;Aliments pour volaille et bétail;sac;1000;20000;Aliment volaille|Son de blé|Tourteau|Aliment bétail|Croquettes
Surgelés;Viandes et poissons surgelés;kg;1000;8000;Poulet entier|Poisson chinchard|Cuisses de poulet|Viande hachée|Crevettes
Fruits et légumes;Produits frais du marché;kg;200;3000;Oignons|Pommes de terre|Tomates|Mangues|Bananes|Ignames)";

// One parsed line of kCategoryLines. minPrice and maxPrice, in whole units, bound the log-uniform
// prices of that category's products.
struct CategoryDef {
    QString nom;
    QString description;
    QString unite;
    int minPrice;
    int maxPrice;
    std::vector<QString> nouns;
};

const std::vector<CategoryDef>& categoryDefs()
{
    // Parsed once, on first use, by a function-local static. Each line must have six ';' fields,
    // or f[5] is out of range. The raw string ends without a newline, so the split yields no empty
    // last line.
    static const std::vector<CategoryDef> defs = [] {
        std::vector<CategoryDef> out;
        for (const QString& line : QString::fromUtf8(kCategoryLines).split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char(';'));
            out.push_back({ f[0], f[1], f[2], f[3].toInt(), f[4].toInt(), split(f[5]) });
        }
        return out;
    }();
    return defs;
}

// The word lists the shop is made of ('|'-separated UTF-8), read once.
struct Words {
    std::vector<QString> brands = split("Faso|Sahel|Wend-Panga|Nakambé|Baobab|Savane|Kossam|Teranga|Djoliba|Yennenga|Sya|Laafi|"
                                        "Tiéna|Karité d'Or|Soleil|Étoile|Panthère|Royal|Délice|Horizon");
    // The leading '|' gives an empty first format, which produits reads as "no format" and leaves
    // off the name.
    std::vector<QString> formats = split("|petit format|grand format|lot de 3|format familial|premier prix|qualité supérieure|"
                                         "modèle standard|édition spéciale|recharge");
    std::vector<QString> firstNames = split("Awa|Moussa|Aminata|Issa|Fatimata|Ousmane|Mariam|Boukary|Salif|Adama|Rasmata|Karim|"
                                            "Safiatou|Abdoulaye|Clarisse|Jean-Baptiste|Marie|Pierre|Sophie|Éric|Hélène|François|"
                                            "Alimata|Hamidou|Zénabo|Inoussa|Bintou|Seydou|Rokia|Théophile|Edwige|Noël|Germaine|"
                                            "Lassané|Pascaline|Souleymane|Aïcha|Yacouba|Odile|Félicité");
    std::vector<QString> lastNames = split("Ouédraogo|Sawadogo|Traoré|Kaboré|Compaoré|Zongo|Ouattara|Diallo|Koné|Sanou|Kinda|"
                                           "Yaméogo|Nikiéma|Bationo|Somé|Tapsoba|Ilboudo|Zoungrana|Kiemtoré|Bamogo|Dupont|Martin|"
                                           "Bernard|Lefèvre|Girard|Coulibaly|Sana|Kafando|Belem|Ouoba");
    // Repeated entries weight the uniform pick: Ouagadougou fills 4 of the 14 entries, so about
    // 29% of addresses name it before the district choice.
    std::vector<QString> cities = split("Ouagadougou|Ouagadougou|Ouagadougou|Ouagadougou|Bobo-Dioulasso|Bobo-Dioulasso|Koudougou|"
                                        "Ouahigouya|Banfora|Kaya|Tenkodogo|Fada N'Gourma|Dédougou|Ziniaré");
    std::vector<QString> districts = split("Gounghin|Dapoya|Pissy|Tanghin|Wemtenga|Zogona|Koulouba|Patte d'Oie|Ouaga 2000|Cissin|"
                                           "Dassasgho|Samandin|Kalgondé|Tampouy");
    std::vector<QString> supplierKinds = split("Établissements|Société Commerciale|Comptoir|Distribution|Import-Export|Groupe|"
                                               "Grossiste|Entreprise");
    // Repeats weight the first-payment note: the first entry appears 3 times out of 11 and the
    // Mobile Money one twice.
    std::vector<QString> paymentNotes = split("Paiement Espèces|Paiement Espèces|Paiement Espèces|Paiement Mobile Money|"
                                              "Paiement Mobile Money|Paiement Carte bancaire|Paiement Chèque|Paiement Virement|"
                                              "Paiement comptoir|Paiement initial|Paiement Mobile Money • livré");
};

const Words& words()
{
    // Built once, on first call; every later call returns the same lists.
    static const Words w;
    return w;
}

// Amount range in whole units, drawn uniformly and then rounded to 250.
struct ExpenseDef {
    const char* description;
    int minAmount;
    int maxAmount;
};
// Order matters: depenses picks entries with skewed(…, 1.2), so earlier entries come up a little
// more often.
const ExpenseDef kExpenses[] = {
    { "Loyer du magasin", 75000, 250000 },
    { "Facture d'électricité SONABEL", 15000, 120000 },
    { "Facture d'eau ONEA", 3000, 25000 },
    { "Salaire vendeur", 45000, 120000 },
    { "Transport de marchandises", 2500, 60000 },
    { "Carburant", 2000, 30000 },
    { "Réparation et maintenance", 5000, 90000 },
    { "Fournitures de bureau", 1000, 25000 },
    { "Crédit téléphone et internet", 1000, 20000 },
    { "Taxes communales", 10000, 150000 },
    { "Gardiennage", 25000, 60000 },
    { "Nettoyage du magasin", 2500, 15000 },
    { "Frais bancaires", 500, 10000 },
    { "Emballages et sachets", 2000, 20000 },
};

// Six entries, and demandes indexes them with between(0, 5), so the count must stay in step with
// that call.
const char* const kObservations[] = { "Validité 30 jours", "Livraison comprise", "Prix négociable", "Paiement à la commande",
    "Livraison sous 8 jours", "Remise de 5 % accordée" };

// ASCII slug for e-mail addresses: accents dropped, blanks and quotes removed.
QString slug(const QString& text)
{
    QString out;
    // Decomposition form D splits an accented letter into its base and a combining mark. The mark
    // lies above code 127 and is dropped, so é becomes e, while spaces and apostrophes fail the
    // letter test.
    for (const QChar c : text.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            out += c;
    }
    return out;
}

// Rounds to the nearest multiple of step but never below step: roundTo(1234, 25) gives 1225, and
// roundTo(10, 25) gives 25 rather than 0.
double roundTo(double value, double step) { return std::max(step, std::round(value / step) * step); }

// One prepared INSERT reused for every row of a table, counting the rows written.
class Inserter {
public:
    // RowInsert prepares the statement here and throws DatabaseError when it cannot, for instance
    // for a column the table lacks.
    Inserter(const QSqlDatabase& db, const QString& table, const QStringList& columns)
        : m_insert(db, table, columns)
        , m_table(table)
    {
    }
    qint64 insert(std::initializer_list<QVariant> values)
    {
        // The count grows only after a successful insert, since RowInsert::insert throws on
        // failure.
        const qint64 id = m_insert.insert(values);
        ++m_count;
        return id;
    }
    qint64 count() const { return m_count; }
    const QString& table() const { return m_table; }

private:
    sql::RowInsert m_insert;
    QString m_table;
    qint64 m_count = 0;
};

// Kept for each product so stock entries and sale lines can derive prices without reading rows
// back.
struct ProductInfo {
    qint64 id;
    double prix;
};

class Generator {
public:
    // With no valid now, Clock supplies the current time. A days value below 1 counts as 1 for the
    // start, so m_startMs is always at least one day before now.
    Generator(const GeneratorOptions& o)
        : m_o(o)
        , m_rng(o.seed)
        , m_nowMs(o.now.isValid() ? o.now.toMSecsSinceEpoch() : Clock::nowMs())
        , m_startMs(m_nowMs - qint64(std::max(1, o.days)) * kDayMs)
    {
    }

    GeneratorReport run()
    {
        QElapsedTimer timer;
        timer.start();
        QSqlDatabase db = DatabaseService().database();
        GeneratorReport report;
        // Steps run in this order because each reads ids collected by earlier ones. Products need
        // categories, stocks need products and suppliers, and sales and requests need products and
        // clients.
        DatabaseService::transaction([&] {
            categories(db, report);
            produits(db, report);
            contacts(db, report, QStringLiteral("fournisseurs"), m_o.fournisseurs, true);
            contacts(db, report, QStringLiteral("clients"), m_o.clients, false);
            stocks(db, report);
            ventes(db, report);
            depenses(db, report);
            demandes(db, report);
            if (m_o.users)
                users(db, report);
            if (m_o.profile) {
                BoutiqueDB().upsertBoutique(profile());
                // The profile is a single row written by BoutiqueDB, so its count of 1 is entered
                // here by hand.
                report.rows.insert(QStringLiteral("boutique"), 1);
            }
        });
        // The elapsed time covers the whole transaction, including the optional users and profile.
        report.elapsedMs = timer.elapsed();
        return report;
    }

private:
    // A moment in the history, at shop hours; recent days get a share of their own.
    qint64 moment(bool recentBias)
    {
        // With recentBias, a recentShare of the draws fall within the last recentDays (capped at
        // days) and the rest anywhere within days. With recentShare 0.25, recentDays 30 and days
        // 365, about a quarter of the biased moments land in the last 30 days.
        const int span = (recentBias && m_rng.chance(m_o.recentShare)) ? std::min(m_o.recentDays, m_o.days) : m_o.days;
        // Steps back a whole number of days from now, where 0 means today; a span below 1 keeps
        // the offset at 0.
        const qint64 dayStart = m_nowMs - m_rng.between(0, std::max(0, span - 1)) * kDayMs;
        const QDate day = QDateTime::fromMSecsSinceEpoch(dayStart).date();
        // The time of day is uniform between 07:30 and 19:30 to the second, with random
        // milliseconds added below.
        const QTime time = QTime(7, 30).addSecs(int(m_rng.between(0, 12 * 3600)));
        // Rebuilds the moment from the local date of that day and the drawn time, so the day
        // offset only chooses the date.
        qint64 ms = QDateTime(day, time).toMSecsSinceEpoch() + m_rng.between(0, 999);
        // A time later today than now is pulled back to between 1 minute and 3 hours before now,
        // so no moment lies in the future.
        if (ms >= m_nowMs)
            ms = m_nowMs - m_rng.between(60 * 1000, 3 * 3600 * 1000);
        return ms;
    }

    // Sorting means rows inserted in order get ascending ids and ascending timestamps together. A
    // negative n yields no moments.
    std::vector<qint64> sortedMoments(int n, bool recentBias)
    {
        std::vector<qint64> v(size_t(std::max(0, n)));
        for (auto& ms : v)
            ms = moment(recentBias);
        std::sort(v.begin(), v.end());
        return v;
    }

    void categories(const QSqlDatabase& db, GeneratorReport& report)
    {
        Inserter ins(db, QStringLiteral("categories"), { "nom", "description", "createdAt", "updatedAt" });
        // At least one category is always written, because products index m_categories modulo its
        // size, and never more than the number of defined lines.
        const int n = std::clamp(m_o.categories, 1, int(categoryDefs().size()));
        for (int i = 0; i < n; ++i) {
            const CategoryDef& c = categoryDefs()[size_t(i)];
            // Categories date from 1 to 30 days before the history starts and are never marked as
            // updated.
            const qint64 id = ins.insert({ c.nom, c.description, m_startMs - m_rng.between(1, 30) * kDayMs, QVariant() });
            // The definition index is kept beside the new id so products can take nouns, unit and
            // price range from their category.
            m_categories.push_back({ id, i });
        }
        report.rows.insert(ins.table(), ins.count());
    }

    void produits(const QSqlDatabase& db, GeneratorReport& report)
    {
        Inserter ins(db, QStringLiteral("produits"),
            { "nom", "description", "prix", "quantiteEnStock", "categorieId", "imagePath", "createdAt", "updatedAt", "unite" });
        QSet<QString> names;
        for (int i = 0; i < m_o.produits; ++i) {
            // Products are dealt to categories in turn: with 12 categories, product 13 goes back
            // to the first one.
            const auto& [categorieId, defIndex] = m_categories[size_t(i) % m_categories.size()];
            const CategoryDef& def = categoryDefs()[size_t(defIndex)];
            const auto& nouns = def.nouns;
            QString noun;
            QString brand;
            QString nom;
            // Up to 20 draws look for an unused name. If all of them collide, the 1-based product
            // number is appended, for example " n°37" for i = 36, which no drawn name carries.
            for (int attempt = 0; attempt < 20; ++attempt) {
                noun = m_rng.pick(nouns);
                brand = m_rng.pick(words().brands);
                const QString& format = m_rng.pick(words().formats);
                nom = noun + QLatin1Char(' ') + brand;
                if (!format.isEmpty())
                    nom += QStringLiteral(" - ") + format;
                if (!names.contains(nom))
                    break;
            }
            if (names.contains(nom))
                nom += QStringLiteral(" n°%1").arg(i + 1);
            names.insert(nom);

            // The price is log-uniform, giving equal odds per ratio rather than per amount. For a
            // 150 to 2500 range, a unit draw of 0.5 gives sqrt(150 × 2500) ≈ 612.4, which rounds
            // to 600 at the nearest multiple of 25.
            const double logPrice = std::log(double(def.minPrice))
                + m_rng.unit() * (std::log(double(def.maxPrice)) - std::log(double(def.minPrice)));
            const double prix = roundTo(std::exp(logPrice), 25);
            // Current stock: mostly comfortable, some low, some out of stock.
            const double u = m_rng.unit();
            // Thresholds on a single draw: 8% of products have zero stock, 12% have 1 to 4, 10%
            // have 5 to 19, and the remaining 70% have 20 to 400.
            const qint64 quantite = u < 0.08 ? 0
                : u < 0.2                    ? m_rng.between(1, 4)
                : u < 0.3                    ? m_rng.between(5, 19)
                                             : m_rng.between(20, 400);
            // Products date from 0 to 20 days before the start; 30% also get an update moment
            // somewhere in the history.
            const qint64 createdAt = m_startMs - m_rng.between(0, 20) * kDayMs;
            const QVariant updatedAt = m_rng.chance(0.3) ? QVariant(moment(false)) : QVariant();
            // The description joins the noun and the brand, and imagePath stays null.
            const qint64 id = ins.insert({ nom, QStringLiteral("%1, marque %2").arg(noun, brand), prix, quantite, categorieId,
                QVariant(), createdAt, updatedAt, def.unite });
            m_produits.push_back({ id, prix });
        }
        report.rows.insert(ins.table(), ins.count());
    }

    QString phone()
    {
        static const int prefixes[]
            = { 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 50, 51, 52, 56, 57 };
        // Gives +226, a two-digit prefix from the list, and three zero-padded pairs: prefix 70
        // with draws 5, 42 and 0 gives +226 70 05 42 00.
        return QStringLiteral("+226 %1 %2 %3 %4")
            .arg(prefixes[m_rng.between(0, qint64(std::size(prefixes)) - 1)])
            .arg(m_rng.between(0, 99), 2, 10, QLatin1Char('0'))
            .arg(m_rng.between(0, 99), 2, 10, QLatin1Char('0'))
            .arg(m_rng.between(0, 99), 2, 10, QLatin1Char('0'));
    }

    QString address()
    {
        const QString& city = m_rng.pick(words().cities);
        // Ouagadougou addresses use a named district 60% of the time. Every other city, and the
        // remaining 40%, get a sector number from 1 to 30.
        if (city == QLatin1String("Ouagadougou") && m_rng.chance(0.6))
            return QStringLiteral("Quartier %1, Ouagadougou").arg(m_rng.pick(words().districts));
        return QStringLiteral("Secteur %1, %2").arg(m_rng.between(1, 30)).arg(city);
    }

    void contacts(const QSqlDatabase& db, GeneratorReport& report, const QString& table, int n, bool supplier)
    {
        Inserter ins(db, table, { "nom", "email", "telephone", "adresse", "createdAt", "updatedAt" });
        // The supplier flag chooses which id list this call fills, so one routine serves both the
        // fournisseurs and clients tables.
        std::vector<qint64>& ids = supplier ? m_fournisseurs : m_clients;
        for (int i = 0; i < n; ++i) {
            const QString& last = m_rng.pick(words().lastNames);
            QString nom;
            QString email;
            if (supplier) {
                nom = m_rng.chance(0.5) ? QStringLiteral("%1 %2").arg(m_rng.pick(words().supplierKinds), last)
                                        : QStringLiteral("%1 %2 et Fils").arg(m_rng.pick(words().supplierKinds), last);
                // Supplier e-mails carry the 1-based row number, so two suppliers with the same
                // last name still get different addresses.
                email = QStringLiteral("contact@%1%2.bf").arg(slug(last), QString::number(i + 1));
            } else if (m_rng.chance(0.08)) {
                nom = QStringLiteral("Ets %1 %2").arg(last, m_rng.pick(words().brands));
                email = QStringLiteral("ets.%1%2@exemple.bf").arg(slug(last)).arg(i + 1);
            } else {
                const QString& first = m_rng.pick(words().firstNames);
                nom = first + QLatin1Char(' ') + last;
                // About 35% of private clients get an empty e-mail string, and about 15% of all
                // clients get an empty address below; both are passed through rec::text.
                email = m_rng.chance(0.35) ? QString(QLatin1String(""))
                                           : QStringLiteral("%1.%2%3@exemple.bf").arg(slug(first), slug(last)).arg(i + 1);
            }
            const QString adresse = (!supplier && m_rng.chance(0.15)) ? QString(QLatin1String("")) : address();
            // Suppliers predate the history by 1 to 60 days, while clients appear at moments
            // throughout it.
            const qint64 createdAt = supplier ? m_startMs - m_rng.between(1, 60) * kDayMs : moment(false);
            const QVariant updatedAt = m_rng.chance(0.2) ? QVariant(createdAt + m_rng.between(1, 30) * kDayMs) : QVariant();
            // Ids are kept in creation order. Stocks, sales and requests later choose from them
            // with skewed, so earlier contacts are chosen more often.
            ids.push_back(ins.insert({ nom, rec::text(email), phone(), rec::text(adresse), createdAt, updatedAt }));
        }
        report.rows.insert(ins.table(), ins.count());
    }

    void stocks(const QSqlDatabase& db, GeneratorReport& report)
    {
        // pick and skewed need non-empty lists, so without products or suppliers no stock rows are
        // written and no count enters the report.
        if (m_produits.empty() || m_fournisseurs.empty())
            return;
        Inserter ins(db, QStringLiteral("stocks"),
            { "fournisseurId", "produitId", "quantite", "prixUnitaire", "dateEntree", "createdAt", "updatedAt" });
        for (const qint64 ms : sortedMoments(m_o.stocks, false)) {
            // skewed(n, 1.5) maps a unit draw u to floor(n·u^1.5). With 60 products, u = 0.5 gives
            // index 21, so the first products created receive most of the entries.
            const ProductInfo& p = m_produits[size_t(m_rng.skewed(int(m_produits.size()), 1.5))];
            // Quantities are multiples of 5, from 5 to 200.
            const qint64 quantite = 5 * m_rng.between(1, 40);
            // The purchase price is 55% to 80% of the sale price, rounded to a whole unit and at
            // least 1, so a product selling at 600 costs between 330 and 480.
            const qint64 prixUnitaire = std::max<qint64>(1, qint64(std::llround(p.prix * (0.55 + 0.25 * m_rng.unit()))));
            const QVariant updatedAt = m_rng.chance(0.05) ? QVariant(ms + m_rng.between(1, 5) * kDayMs) : QVariant();
            // dateEntree stores the moment as local ISO text, while createdAt keeps its
            // milliseconds.
            ins.insert({ m_fournisseurs[size_t(m_rng.skewed(int(m_fournisseurs.size()), 1.3))], p.id, quantite, prixUnitaire,
                rec::toIsoLocal(QDateTime::fromMSecsSinceEpoch(ms)), ms, updatedAt });
        }
        report.rows.insert(ins.table(), ins.count());
    }

    void ventes(const QSqlDatabase& db, GeneratorReport& report)
    {
        if (m_produits.empty() || m_clients.empty())
            return;
        Inserter sale(db, QStringLiteral("ventes"), { "clientId", "date", "total", "createdAt", "updatedAt" });
        Inserter line(db, QStringLiteral("vente_details"), { "venteId", "produitId", "quantite", "prixUnitaire", "total" });
        Inserter pay(db, QStringLiteral("payments"), { "id", "venteId", "amount", "createdAt", "updatedAt", "note" });
        // The clamps guarantee at least one line and keep maxLines from falling below minLines.
        // With 1 and 5, a sale gets 1 to 5 lines, with fewer lines most likely because skewed
        // squares the draw.
        const int minLines = std::max(1, m_o.minLines);
        const int maxLines = std::max(minLines, m_o.maxLines);
        // Sale rows are written before their lines, so the total is decided first.
        struct Line {
            qint64 produitId;
            qint64 quantite;
            double prix;
        };
        std::vector<Line> lines;
        for (const qint64 ms : sortedMoments(m_o.ventes, true)) {
            lines.clear();
            const int count = minLines + m_rng.skewed(maxLines - minLines + 1, 2.0);
            double total = 0;
            for (int i = 0; i < count; ++i) {
                const ProductInfo& p = m_produits[size_t(m_rng.skewed(int(m_produits.size()), 1.5))];
                // Quantities run from 1 to 12; power 3 makes 1 by far the most common.
                const qint64 quantite = 1 + m_rng.skewed(12, 3.0);
                double prix = p.prix;
                // One line in ten gets a 5% or 10% discount, rounded to 5: 625 at 10% off is
                // 562.5, which rounds half away from zero to 565.
                if (m_rng.chance(0.1))
                    prix = roundTo(prix * (m_rng.chance(0.5) ? 0.95 : 0.9), 5);
                lines.push_back({ p.id, quantite, prix });
                total += double(quantite) * prix;
            }
            const QVariant updatedAt
                = m_rng.chance(0.03) ? QVariant(std::min(m_nowMs, ms + m_rng.between(1, 10) * kDayMs)) : QVariant();
            // Clients are chosen with power 2.0, so a few early clients account for many sales.
            const qint64 venteId
                = sale.insert({ m_clients[size_t(m_rng.skewed(int(m_clients.size()), 2.0))], ms, total, ms, updatedAt });
            for (const Line& l : lines)
                line.insert({ venteId, l.produitId, l.quantite, l.prix, double(l.quantite) * l.prix });
            // Payments are written after the sale and its lines, using the same sale total.
            payments(pay, venteId, ms, total);
        }
        report.rows.insert(sale.table(), sale.count());
        report.rows.insert(line.table(), line.count());
        report.rows.insert(pay.table(), pay.count());
    }

    // None, one full payment, or two or three instalments that may leave a balance.
    void payments(Inserter& pay, qint64 venteId, qint64 ms, double total)
    {
        const double u = m_rng.unit();
        // The single draw splits as 8% with no payment, 45% with one, 32% with two and 15% with
        // three.
        const int count = u < 0.08 ? 0 : u < 0.53 ? 1 : u < 0.85 ? 2 : 3;
        double left = total;
        qint64 when = ms;
        // The loop stops early once nothing is left to pay.
        for (int i = 0; i < count && left > 0; ++i) {
            const bool last = i == count - 1;
            double amount = left;
            // Every payment but the last takes 30% to 70% of what is left, rounded to 500 and
            // capped at the remainder. The last one pays off the rest, unless a 25% chance makes
            // it partial too and leaves a balance. With 12,000 left and a unit draw of 0.5, the
            // payment is 6,000.
            if (!last || m_rng.chance(0.25))
                amount = std::min(left, roundTo(left * (0.3 + 0.4 * m_rng.unit()), 500));
            const QString note = i == 0 ? m_rng.pick(words().paymentNotes) : QStringLiteral("Paiement %1").arg(i + 1);
            pay.insert({ QVariant(), venteId, amount, when, QVariant(), note });
            left -= amount;
            // Each later payment comes 1 to 45 days after the previous one, but never later than 1
            // ms before now.
            when = std::min(m_nowMs - 1, when + m_rng.between(1, 45) * kDayMs);
        }
    }

    void depenses(const QSqlDatabase& db, GeneratorReport& report)
    {
        Inserter ins(db, QStringLiteral("depenses"), { "montant", "description", "date", "createdAt", "updatedAt" });
        for (const qint64 ms : sortedMoments(m_o.depenses, false)) {
            const ExpenseDef& e = kExpenses[m_rng.skewed(int(std::size(kExpenses)), 1.2)];
            // The uniform amount is rounded to 250: a draw of 75,130 gives 75,250.
            const double montant = roundTo(double(m_rng.between(e.minAmount, e.maxAmount)), 250);
            const QVariant updatedAt = m_rng.chance(0.05) ? QVariant(ms + kDayMs) : QVariant();
            ins.insert({ montant, QString::fromUtf8(e.description), ms, ms, updatedAt });
        }
        report.rows.insert(ins.table(), ins.count());
    }

    void demandes(const QSqlDatabase& db, GeneratorReport& report)
    {
        if (m_produits.empty() || m_clients.empty())
            return;
        Inserter ins(db, QStringLiteral("demandes"),
            { "clientId", "type", "date", "total", "statut", "observations", "dateValidite", "createdAt", "updatedAt" });
        Inserter line(db, QStringLiteral("demande_details"),
            { "demandeId", "produitId", "quantite", "prixUnitaire", "total", "observations" });
        static const char* const statuts[] = { "en_attente", "approuve", "refuse", "converti" };
        struct Line {
            qint64 produitId;
            qint64 quantite;
            double prix;
        };
        std::vector<Line> lines;
        for (const qint64 ms : sortedMoments(m_o.demandes, true)) {
            lines.clear();
            // Each request has 1 to 6 lines, and its lines use the catalogue price with no
            // discount.
            const int count = 1 + m_rng.skewed(6, 1.5);
            double total = 0;
            for (int i = 0; i < count; ++i) {
                const ProductInfo& p = m_produits[size_t(m_rng.skewed(int(m_produits.size()), 1.3))];
                const qint64 quantite = 1 + m_rng.skewed(50, 2.0);
                lines.push_back({ p.id, quantite, p.prix });
                total += double(quantite) * p.prix;
            }
            const bool recent = m_nowMs - ms < 30 * kDayMs;
            const double u = m_rng.unit();
            // Requests less than 30 days old stay en_attente 60% of the time. The rest of them,
            // and every older request, are spread evenly over the other three statuses.
            const char* statut = recent && u < 0.6 ? statuts[0] : statuts[1 + m_rng.between(0, 2)];
            const QVariant observations
                = m_rng.chance(0.4) ? QVariant(QString::fromUtf8(kObservations[m_rng.between(0, 5)])) : QVariant();
            // In 85% of requests the validity date falls 15 to 30 days after the request.
            const QVariant validite = m_rng.chance(0.85) ? QVariant(ms + m_rng.between(15, 30) * kDayMs) : QVariant();
            // Only settled requests get an update moment, 1 to 10 days later and capped at now.
            const QVariant updatedAt = QLatin1String(statut) != QLatin1String("en_attente")
                ? QVariant(std::min(m_nowMs, ms + m_rng.between(1, 10) * kDayMs))
                : QVariant();
            const qint64 id = ins.insert({ m_clients[size_t(m_rng.skewed(int(m_clients.size()), 1.5))],
                m_rng.chance(0.6) ? QStringLiteral("devis") : QStringLiteral("proforma"), ms, total, QString::fromLatin1(statut),
                observations, validite, ms, updatedAt });
            for (const Line& l : lines) {
                const QVariant obs = m_rng.chance(0.1) ? QVariant(QStringLiteral("Couleur au choix")) : QVariant();
                line.insert({ id, l.produitId, l.quantite, l.prix, double(l.quantite) * l.prix, obs });
            }
        }
        report.rows.insert(ins.table(), ins.count());
        report.rows.insert(line.table(), line.count());
    }

    void users(const QSqlDatabase& db, GeneratorReport& report)
    {
        Inserter ins(db, QStringLiteral("users"),
            { "username", "password", "email", "nomComplet", "role", "isActive", "createdAt", "updatedAt", "lastLoginAt" });
        // Every account stores the same password value, the hex SHA-256 digest of
        // Settings::defaultAdminPassword().
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(Settings::defaultAdminPassword().toUtf8(), QCryptographicHash::Sha256).toHex());
        struct Account {
            const char* username;
            const char* nomComplet;
            const char* role;
            bool active;
        };
        static const Account accounts[] = {
            { "admin", "Administrateur Principal", "admin", true },
            { "aminata", "Aminata Ouédraogo", "caissier", true },
            { "boukary", "Boukary Sawadogo", "stockiste", true },
            { "clarisse", "Clarisse Kaboré", "comptable", true },
            { "issa", "Issa Traoré", "vendeur", true },
            { "mariam", "Mariam Zongo", "manager", true },
            { "salif", "Salif Compaoré", "vendeur", false },
        };
        for (const Account& a : accounts) {
            const QString username = QString::fromLatin1(a.username);
            // The admin account takes the default admin e-mail; every other account gets username@
            // followed by the default domain.
            const QString email = username == QLatin1String("admin")
                ? Settings::defaultAdminEmail()
                : QStringLiteral("%1@%2").arg(username, Settings::defaultEmailDomain());
            const qint64 created = m_startMs - m_rng.between(1, 30) * kDayMs;
            // isActive is stored as 1 or 0. Active accounts get a last login within the past 72
            // hours, and the inactive one gets null.
            ins.insert({ username, digest, email, QString::fromUtf8(a.nomComplet), QString::fromLatin1(a.role), a.active ? 1 : 0,
                created, QVariant(), a.active ? QVariant(m_nowMs - m_rng.between(1, 72) * 3600 * 1000) : QVariant() });
        }
        report.rows.insert(ins.table(), ins.count());
    }

    // The shop profile has fixed fields; only createdAt depends on the run, set to the start of
    // the history.
    Boutique profile() const
    {
        Boutique b;
        b.nom = QStringLiteral("Comptoir Wend-Panga");
        b.adresse = QStringLiteral("Avenue de la Nation, Secteur 4, Ouagadougou");
        b.telephone = QStringLiteral("+226 25 31 45 67");
        b.email = QStringLiteral("contact@wendpanga.bf");
        b.siteWeb = QStringLiteral("www.wendpanga.bf");
        b.taxe = 18;
        b.primaryColorHex = QStringLiteral("#00796B");
        b.ifu = QStringLiteral("00045678K");
        b.rccm = QStringLiteral("BF-OUA-2021-B-04567");
        b.createdAt = QDateTime::fromMSecsSinceEpoch(m_startMs);
        return b;
    }

    GeneratorOptions m_o;
    Rng m_rng;
    qint64 m_nowMs;
    qint64 m_startMs;
    std::vector<std::pair<qint64, int>> m_categories; // id, definition
    // Filled by produits and read by stocks, ventes and demandes. Its order is creation order,
    // which skewed favours.
    std::vector<ProductInfo> m_produits;
    std::vector<qint64> m_fournisseurs;
    std::vector<qint64> m_clients;
};

} // namespace

// A smaller preset: one year of history, a quarter of biased moments in the recent window, and a
// count for each table. Fields not set here keep the GeneratorOptions defaults.
GeneratorOptions GeneratorOptions::small()
{
    GeneratorOptions o;
    o.days = 365;
    o.recentShare = 0.25;
    o.categories = 12;
    o.produits = 60;
    o.fournisseurs = 8;
    o.clients = 40;
    o.ventes = 400;
    o.stocks = 150;
    o.depenses = 120;
    o.demandes = 30;
    return o;
}

// Each call builds a fresh Generator and Rng, so the same options with a fixed now replay the same
// rows.
GeneratorReport generate(const GeneratorOptions& options) { return Generator(options).run(); }

} // namespace velmora::demo
