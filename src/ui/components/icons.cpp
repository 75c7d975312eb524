/*
 * Maps icon names to characters of the icon font and turns them into strings, fonts, pixmaps,
 * QIcons and labels. codepoint() is the one lookup: a binary search of the sorted kIcons table.
 * glyph() wraps its result in a one-character string, logging an unknown name and returning empty.
 * Every drawing helper goes through glyph() together with font(): pixmap() paints the glyph
 * centred on a transparent square sized in device pixels, icon() bundles one or two such pixmaps,
 * and setLabelIcon() puts the glyph as text on a fixed-size label instead of an image.
 */
#include "ui/components/icons.h"

#include "ui/components/style.h"
#include "ui/ui_setup.h"
#include "util/log.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace velmora::icons {

namespace {

// One table row, a name and its code point in the icon font; string_view over literals keeps the
// whole table constexpr.
struct Entry {
    std::string_view name;
    char32_t code;
};

// Only the names the program uses; sorted by name for the binary search.
constexpr Entry kIcons[] = {
    { "access_time", 0xe192 },
    { "account_balance", 0xe84f },
    { "account_balance_wallet", 0xe850 },
    { "account_circle", 0xe853 },
    { "add", 0xe145 },
    { "add_circle", 0xe147 },
    { "add_photo_alternate", 0xe43e },
    { "add_shopping_cart", 0xe854 },
    { "admin_panel_settings", 0xef3d },
    { "analytics", 0xef3e },
    { "apps", 0xe5c3 },
    { "arrow_back", 0xe5c4 },
    { "arrow_back_ios", 0xe5e0 },
    { "arrow_downward", 0xe5db },
    { "arrow_drop_down", 0xe5c5 },
    { "arrow_forward", 0xe5c8 },
    { "arrow_forward_ios", 0xe5e1 },
    { "arrow_upward", 0xe5d8 },
    { "article", 0xef42 },
    { "assessment", 0xe85c },
    { "attach_money", 0xe227 },
    { "backup", 0xe864 },
    { "badge", 0xea67 },
    { "bar_chart", 0xe26b },
    { "block", 0xe14b },
    { "broken_image", 0xe3ad },
    { "business", 0xe0af },
    { "calendar_today", 0xe935 },
    { "camera_alt", 0xe3b0 },
    { "cancel", 0xe5c9 },
    { "category", 0xe574 },
    { "check", 0xe5ca },
    { "check_circle", 0xe86c },
    { "chevron_left", 0xe5cb },
    { "chevron_right", 0xe5cc },
    { "clear", 0xe14c },
    { "close", 0xe5cd },
    { "cloud_done", 0xe2bf },
    { "cloud_download", 0xe2c0 },
    { "cloud_upload", 0xe2c3 },
    { "construction", 0xea3c },
    { "credit_card", 0xe870 },
    { "dashboard", 0xe871 },
    { "date_range", 0xe916 },
    { "delete", 0xe872 },
    { "delete_forever", 0xe92b },
    { "description", 0xe873 },
    { "discount", 0xebc9 },
    { "done", 0xe876 },
    { "done_all", 0xe877 },
    { "download", 0xf090 },
    { "drafts", 0xe151 },
    { "edit", 0xe3c9 },
    { "email", 0xe0be },
    { "error", 0xe000 },
    { "error_outline", 0xe001 },
    { "event", 0xe878 },
    { "expand_less", 0xe5ce },
    { "expand_more", 0xe5cf },
    { "fiber_new", 0xe05e },
    { "file_download", 0xe2c4 },
    { "filter_list", 0xe152 },
    { "first_page", 0xe5dc },
    { "folder", 0xe2c7 },
    { "folder_open", 0xe2c8 },
    { "grid_on", 0xe3ec },
    { "groups", 0xf233 },
    { "help", 0xe887 },
    { "help_outline", 0xe8fd },
    { "history", 0xe889 },
    { "home", 0xe88a },
    { "hourglass_empty", 0xe88b },
    { "image", 0xe3f4 },
    { "image_not_supported", 0xf116 },
    { "info", 0xe88e },
    { "info_outline", 0xe88f },
    { "insights", 0xf092 },
    { "inventory", 0xe179 },
    { "inventory_2", 0xe1a1 },
    { "keyboard_arrow_down", 0xe313 },
    { "keyboard_arrow_up", 0xe316 },
    { "language", 0xe894 },
    { "last_page", 0xe5dd },
    { "leaderboard", 0xf20c },
    { "local_shipping", 0xe558 },
    { "location_on", 0xe0c8 },
    { "lock", 0xe897 },
    { "lock_outline", 0xe899 },
    { "login", 0xea77 },
    { "logout", 0xe9ba },
    { "manage_accounts", 0xf02e },
    { "menu", 0xe5d2 },
    { "menu_open", 0xe9bd },
    { "money", 0xe57d },
    { "money_off", 0xe25c },
    { "more_vert", 0xe5d4 },
    { "note_add", 0xe89c },
    { "numbers", 0xeac7 },
    { "open_in_new", 0xe89e },
    { "palette", 0xe40a },
    { "payments", 0xef63 },
    { "pending", 0xef64 },
    { "people", 0xe7fb },
    { "people_alt", 0xea21 },
    { "people_outline", 0xe7fc },
    { "percent", 0xeb58 },
    { "person", 0xe7fd },
    { "person_add", 0xe7fe },
    { "person_off", 0xe510 },
    { "person_outline", 0xe7ff },
    { "phone", 0xe0cd },
    { "photo", 0xe410 },
    { "photo_camera", 0xe412 },
    { "picture_as_pdf", 0xe415 },
    { "pie_chart", 0xe6c4 },
    { "point_of_sale", 0xf17e },
    { "print", 0xe8ad },
    { "qr_code", 0xef6b },
    { "qr_code_2", 0xe00a },
    { "receipt", 0xe8b0 },
    { "receipt_long", 0xef6e },
    { "refresh", 0xe5d5 },
    { "remove", 0xe15b },
    { "remove_circle", 0xe15c },
    { "remove_shopping_cart", 0xe928 },
    { "request_quote", 0xf1b6 },
    { "restore", 0xe8b3 },
    { "save", 0xe161 },
    { "savings", 0xe2eb },
    { "schedule", 0xe8b5 },
    { "search", 0xe8b6 },
    { "security", 0xe32a },
    { "sell", 0xf05b },
    { "settings", 0xe8b8 },
    { "shopping_bag", 0xf1cc },
    { "shopping_cart", 0xe8cc },
    { "show_chart", 0xe6e1 },
    { "sort", 0xe164 },
    { "star", 0xe838 },
    { "storage", 0xe1db },
    { "store", 0xe8d1 },
    { "storefront", 0xea12 },
    { "supervisor_account", 0xe8d3 },
    { "swap_vert", 0xe8d5 },
    { "system_update", 0xe62a },
    { "table_chart", 0xe265 },
    { "tag", 0xe9ef },
    { "timeline", 0xe922 },
    { "today", 0xe8df },
    { "trending_down", 0xe8e3 },
    { "trending_up", 0xe8e5 },
    { "unfold_more", 0xe5d7 },
    { "update", 0xe923 },
    { "upload", 0xf09b },
    { "verified_user", 0xe8e8 },
    { "visibility", 0xe8f4 },
    { "visibility_off", 0xe8f5 },
    { "vpn_key", 0xe0da },
    { "warehouse", 0xebb8 },
    { "warning", 0xe002 },
    { "warning_amber", 0xf083 },
};

} // namespace

char32_t codepoint(const QString& name)
{
    // The table's names are plain bytes, so the QString is converted to Latin-1 and viewed without
    // copying; key owns the bytes and outlives k inside this function.
    const QByteArray key = name.toLatin1();
    const std::string_view k(key.constData(), size_t(key.size()));
    // lower_bound needs kIcons sorted with the same byte-wise < as this comparator, and returns
    // the first entry not less than the key. For "adds" that is "admin_panel_settings", since 's'
    // sorts after '_' in "add_shopping_cart" and 'd' before 'm' in "admin".
    const auto it = std::lower_bound(
        std::begin(kIcons), std::end(kIcons), k, [](const Entry& e, std::string_view n) { return e.name < n; });
    // Only an exact match counts; the end of the table or a neighbouring entry, as in the "adds"
    // case, means an unknown name, reported as 0.
    if (it == std::end(kIcons) || it->name != k)
        return 0;
    return it->code;
}

QStringList names()
{
    QStringList out;
    // Table order, hence already sorted by name; the list is built afresh on each call.
    for (const auto& e : kIcons)
        out << QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
    return out;
}

QString glyph(const QString& name)
{
    // 0 marks an unknown name: it is logged on every call and the empty string is returned, so
    // callers draw nothing rather than a wrong character.
    const char32_t code = codepoint(name);
    if (code == 0) {
        Log::warning(QStringLiteral("Icons"), QStringLiteral("Icône inconnue: %1").arg(name));
        return {};
    }
    // fromUcs4 with a length of 1 turns the single code point into a QString.
    return QString::fromUcs4(&code, 1);
}

QFont font(int pixelSize)
{
    // The family name comes from ui::iconFontFamily() as Latin-1 bytes.
    QFont f(QString::fromLatin1(ui::iconFontFamily()));
    // Clamped to at least 1, so a zero or negative size still yields a font with a valid pixel
    // size.
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    // Works in device pixels: size 24 at ratio 1.5 gives a 36 x 36 pixmap and a 36 px font, and
    // setDevicePixelRatio below makes it lay out as 24 logical pixels. A size of 0 still gives a 1
    // px pixmap; an unknown name leaves it transparent.
    const int px = std::max(1, int(size * devicePixelRatio));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(color);
    p.setFont(font(px));
    p.drawText(QRect(0, 0, px, px), Qt::AlignCenter, glyph(name));
    // Painting is ended before the ratio is set and the pixmap is returned by value, so the
    // returned copy holds the finished glyph.
    p.end();
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QIcon icon(const QString& name, const QColor& color, int size)
{
    QIcon result;
    // qApp is null before a QGuiApplication exists, in which case the ratio falls back to 1.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    result.addPixmap(pixmap(name, color, size, dpr));
    // Below ratio 2 a second 2x pixmap is added, so QIcon has a sharper one to choose when drawn
    // larger; at ratio 1 and size 24 the icon holds a 24 px and a 48 px pixmap.
    if (dpr < 2.0)
        result.addPixmap(pixmap(name, color, size, 2.0));
    return result;
}

QLabel* label(const QString& name, const QColor& color, int size, QWidget* parent)
{
    // With a parent the label belongs to it; without one, the caller owns it.
    auto* l = new QLabel(parent);
    setLabelIcon(l, name, color, size);
    return l;
}

void setLabelIcon(QLabel* label, const QString& name, const QColor& color, int size)
{
    // The icon is text in the icon font, not an image, so it takes the label's text colour. The
    // fixed size equals the font's pixel size. The iconName property keeps the name on the label,
    // readable through QObject::property.
    label->setFont(font(size));
    label->setText(glyph(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    ui::style::setTextColor(label, color);
    label->setProperty("iconName", name);
}

} // namespace velmora::icons
