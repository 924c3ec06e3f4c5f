// Writes a checked Book as BASE.dat, BASE.ref, BASE.idx and, when it has
// media, BASE.mmd.
#pragma once

#include "book_model.h"

#include <string>

namespace mkbook {

// Builds every file under a temporary name beside the target and renames
// them into place only when all were written, so a failure leaves neither a
// partial book nor damage to the one already there. A book without media
// removes a BASE.mmd left by an earlier build. The same book always gives
// the same bytes.
bool WriteBook(const Book& book, const std::string& outBase, std::string* error);

}  // namespace mkbook
