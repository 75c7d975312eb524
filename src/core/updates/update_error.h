#pragma once

#include "util/error.h"

namespace velmora {

// A failure of the update check, download or installation, with its French text.
class UpdateError : public Error {
public:
    using Error::Error;
};

} // namespace velmora
