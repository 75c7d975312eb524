#pragma once

// What the core's services throw when a read or a write fails: DatabaseError, with SQLite's
// message or the rule a row or a value breaks (RecordError). Screens catch it through this header.
#include "database/database_error.h"
