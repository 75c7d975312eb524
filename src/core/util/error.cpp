/*
 * Chooses the text shown for any caught exception: an Error's own message, else what() decoded as
 * UTF-8.
 */
#include "util/error.h"

namespace velmora {

QString errorMessage(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

} // namespace velmora
