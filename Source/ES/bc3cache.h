// The processed-database cache: what cleaning, splitting and table building
// made of a database, kept so that reopening the same bytes skips them.
//
// File: the database's file name followed by "QX", in the user's cache
// folder. Layout (integers little-endian, texts as a 32-bit length and the
// Windows-1252 bytes):
//   "TARIVOX-BC3-CACHE\n", version (u32), size of the database file (u64),
//   hash of its bytes (u64), size of the text block (u64);
//   the text block: the texts of the concepts and of the "~D" records back
//   to back, in the order the structure below names them (it is read whole
//   and the database's texts stay views into it);
//   the structure, read a piece at a time and not kept: the first "~V"
//   line; the "~K" lines; the five scope numbers of the price columns (i32
//   each); the concepts (the lengths of code, unit, summary, price, date,
//   type and parametric description, index of the "~D" record, then tag and
//   length of each record); the "~D" records (lengths of parent code and
//   text); the item table (each row naming its concept by position) and the
//   chapter table, row by row;
//   the hash of the text block and the structure (u64, the hash of
//   ImprontaBC3 over those bytes in file order);
//   "FINE" as the last four bytes.
// A file with another version, another size or hash of the database, cut
// short, or whose bytes after the header do not give the hash stored with
// them (a file damaged on the disk or in a copy) is not used: the database
// is processed afresh and the file written again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ES/bc3database.h"

namespace tarivox {

// Raised whenever what a load makes of a file changes, so that caches of
// earlier loads are made again (8: statements of families split as written,
// a "~P" description cut into statements on every line; 9: a statement on
// the "~P" line itself kept as the first one, the line ends of a text
// section kept wherever it stands; 10: a statement after a section closed
// on the "~P" line is a statement of its own; 11: a statement after the
// options on that line keeps its quoted blanks and is not joined to the
// next line; 12: a section of several pieces read whole again; 13: the
// rows of a "~Y" that a later "~D" replaced are no longer added; the chapter
// tree cut where chapters contain each other, and records of no type of
// the format, said by warnings; 15: a last row that stops after its code
// read, a third "~D" field of separators alone giving no rows, "~K" counts
// that are no integers named and the layout of a short group of its third
// field told by its empty place, code page 437, and the number of prices
// the concepts give kept for a "~V" record without scope labels; 16: an
// option list left open at a line's end and followed by a line shaped like
// a parameter of its own said by a warning, a record keyed by its concept's
// code with other chapter marks, or by a synonym in another letter case,
// joining that concept, a "~P" so keyed joining its family, and an option
// list left open on a line of its own said too; a family's last "~P"
// standing, a section of one text left open before a line shaped like a
// parameter closed at its line's end, a key read by one spelling where
// another names another concept said; 17: a row read by one spelling where
// another names another concept said, a chapter's row naming no concept
// said, a UTF-8 text with a few bytes that are not UTF-8 read as UTF-8 and
// said, other names of the code pages read and a code page the format does
// not name said, a chapter with a percentage row keeping its chapters; 18:
// a text going on after its last separator said, percentage masks matched
// by their concepts' codes, code pages' other names, the file's own bytes
// checked by a hash of them stored before "FINE"; 19: the price, date and
// type of a concept whose code holds "$" kept, a family being one with a
// "~P" description; 20: a "~P" describing nothing the program reads makes
// no family, a chapter's code may hold "$", a family's prices offer no
// scope; 21: a library's name after a family's description left out of
// it; 22: any field after a family's description, and text after its
// record's last "|", left out of it; 23: a family's last statement going on
// after an operator over the line the record's "|" closes read as a row;
// 24: an instance named in another letter case than its family whose "$"
// is not seventh found, a chapter's row so named no longer said; 25: a
// "~P" describing nothing of a code no "~C" gives named; 26: a field after
// a family's description that reads as a statement named).
inline constexpr uint32_t kVersioneCacheBC3 = 26;

// A whole file in one buffer of its size (read once, no second copy);
// throws TarivoxError when it cannot be read.
TestoBC3 LeggiFileBC3(const std::string& percorso);

// The check value of a database file: its size and a 64-bit hash of its bytes.
struct ImprontaBC3 {
  uint64_t dimensione = 0;
  uint64_t hash = 0;
  bool operator==(const ImprontaBC3&) const = default;
};
ImprontaBC3 CalcolaImpronta(std::string_view byte);
// The same check value of a file, read in small pieces (the file is never in
// memory whole); nothing when it is not a regular file or cannot be read.
// `avanzamento`, when given, hears the bytes hashed and the file's size
// after each piece.
std::optional<ImprontaBC3> ImprontaFileBC3(const std::string& percorso,
                                           const std::function<void(uint64_t fatti, uint64_t totale)>& avanzamento = {});
// The check value a cache file was written for, from its first bytes alone;
// nothing when the file is missing, of another version or too short.
std::optional<ImprontaBC3> ImprontaCache(const std::string& file);

// The cache file of a database: folder (with its trailing "/") + file name + "QX".
std::string NomeFileCache(const std::string& cartella, const std::string& percorsoBC3);

// Writes the cache atomically; throws TarivoxError when it cannot be written.
// `avanzamento`, when given, hears the share of the file written, 0 to 1 (1
// once the file is in place).
void SalvaCache(const std::string& file, const ImprontaBC3& impronta, const DatabaseBC3& db,
                const std::function<void(double quota)>& avanzamento = {});
// The database of the cache when the file exists, is whole and holds this
// check value; otherwise nothing. `avanzamento`, when given, hears the share
// of the file restored, 0 to 1 (1 once the indexes are built).
std::optional<DatabaseBC3> CaricaCache(const std::string& file, const ImprontaBC3& impronta,
                                       const std::function<void(double quota)>& avanzamento = {});

}  // namespace tarivox
