#pragma once

#include "util/error.h"

namespace velmora {

// A failed export: unknown model, unwritable file, a cell the workbook cannot hold.
class ExportError : public Error {
public:
    using Error::Error;
};

} // namespace velmora
