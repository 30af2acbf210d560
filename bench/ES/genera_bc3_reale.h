// Real-shaped FIEBDC-3 databases for the benchmarks: copies of a real one,
// each with its codes renamed, as large as asked.
#pragma once

#include <cstddef>
#include <string>

namespace tarivox::bench {

// Writes to `destinazione` copies of the database `sorgente` until the file
// holds at least `byte` bytes, and gives the number of copies. The file
// starts with the source's ~V and ~K records (once) and a new root whose
// decomposition lists the copies' roots; every copy keeps the source's
// records as they are, line breaks and continuation lines included, with
// each code (a field or subfield that a ~C record names) followed by "_" and
// the copy's number, so that copy n of "CAP1.1#" is "CAP1.1_00007#"; a copy's
// root ("##") is a chapter ("#") of the new root. Throws std::runtime_error
// when the source cannot be read or names no code.
int GeneraBC3Reale(const std::string& sorgente, const std::string& destinazione, std::size_t byte);

}  // namespace tarivox::bench
