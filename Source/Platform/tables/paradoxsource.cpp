// Paradox tables (.db) through pxlib, memo texts (.mb) by our own reading.
// Text bytes come through untranslated: no target encoding is set.
//
// pxlib trusts the file it reads: a damaged header or block chain can take
// it out of its buffers. The header and the chain of data blocks are
// therefore checked here before the file is handed to it, and its error
// handler only records the message, which becomes our error.
// paradox.h declares C functions without extern "C".
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/fileutil.h"
#include "Platform/libreriadinamica.h"
#include "Platform/tables/tablesinternal.h"
#include "Platform/tables/tablesource.h"

namespace tarivox {
namespace {

using internal::Le16;
using internal::Le32;
using internal::Quoted;
using internal::Throw;

struct PxErrors {
  std::string first;
};

void OnError(pxdoc_t*, int, const char* msg, void* data) {
  auto* e = static_cast<PxErrors*>(data);
  if (e && e->first.empty()) e->first = msg ? msg : "errore";
}
void* Alloc(pxdoc_t*, size_t size, const char*) { return std::calloc(1, size ? size : 1); }
void* Realloc(pxdoc_t*, void* mem, size_t size, const char*) { return std::realloc(mem, size ? size : 1); }
void Free(pxdoc_t*, void* mem) { std::free(mem); }

bool KnownType(unsigned char t, unsigned size) {
  switch (t) {
    case pxfAlpha: return size >= 1 && size <= 255;
    case pxfDate: case pxfLong: case pxfTime: case pxfAutoInc: return size == 4;
    case pxfShort: return size == 2;
    case pxfCurrency: case pxfNumber: case pxfTimestamp: return size == 8;
    case pxfLogical: return size == 1;
    case pxfMemoBLOb: case pxfBLOb: case pxfFmtMemoBLOb: case pxfOLE: case pxfGraphic: return size >= 10 && size <= 250;
    case pxfBCD: return size == 17;
    case pxfBytes: return size >= 1 && size <= 255;
    default: return false;
  }
}

// Checks what pxlib will read of a table file: the header with its field
// list, and the chain of data blocks with the records they claim to hold.
// Returns where each record lies in the file, in the order of the chain.
std::vector<size_t> CheckParadoxFile(const std::string& bytes, const std::string& path, const std::string& table) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  auto bad = [&](const char* what) {
    Throw("La tabella Paradox " + Quoted(path) + " \xE8 danneggiata o troncata (" + what + ").", path, table);
  };
  if (size < 0x78) Throw("Il file " + Quoted(path) + " non \xE8 una tabella Paradox.", path, table);
  const unsigned recordSize = Le16(b + 0x00);
  const unsigned headerSize = Le16(b + 0x02);
  const unsigned fileType = b[0x04];
  const unsigned maxTable = b[0x05];
  const std::uint32_t numRecords = Le32(b + 0x06);
  const unsigned fileBlocks = Le16(b + 0x0C);
  const unsigned firstBlock = Le16(b + 0x0E);
  const unsigned numFields = Le16(b + 0x21);
  const unsigned version = b[0x39];
  if ((fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) || version < 3 || version > 12 ||
      recordSize == 0 || numFields == 0 || numFields > 255 || headerSize < 0x58)
    Throw("Il file " + Quoted(path) + " non \xE8 una tabella Paradox.", path, table);
  if (!(maxTable == 1 || maxTable == 2 || maxTable == 3 || maxTable == 4 || maxTable == 8 || maxTable == 16 ||
        maxTable == 32))
    bad("dimensione dei blocchi");
  if (headerSize > size) bad("intestazione");
  // Encrypted tables need the password the engine would ask for; pxlib
  // decrypts without one and loops on what comes out. 0xFF00FF00 in the
  // first word means "not encrypted" in tables of version 4 and later.
  const std::uint32_t crypt1 = Le32(b + 0x25);
  const std::uint32_t crypt2 = version >= 5 ? Le32(b + 0x5C) : 0;
  if ((crypt1 != 0 && crypt1 != 0xFF00FF00u) || crypt2 != 0)
    Throw("La tabella Paradox " + Quoted(path) + " \xE8 protetta da password.", path, table);
  const size_t blockSize = static_cast<size_t>(maxTable) * 0x400;

  // Field list: one (type, size) pair per field after the fixed header, then
  // the pointers, the table name and the field names, all within the header.
  const size_t fieldInfo = version >= 5 ? 0x78 : 0x58;
  size_t p = fieldInfo + numFields * 2u;
  if (p > headerSize) bad("elenco dei campi");
  unsigned total = 0;
  for (unsigned i = 0; i < numFields; ++i) {
    const unsigned char t = b[fieldInfo + i * 2];
    const unsigned s = b[fieldInfo + i * 2 + 1];
    if (!KnownType(t, s)) bad("tipo di campo");
    total += s;
  }
  if (total != recordSize) bad("lunghezza dei record");
  p += 4 + numFields * 4u + (version >= 0x0C ? 261u : 79u);
  for (unsigned i = 0; i < numFields; ++i) {
    if (p >= headerSize) bad("nomi dei campi");
    const void* z = std::memchr(b + p, 0, headerSize - p);
    if (!z) bad("nomi dei campi");
    p = static_cast<size_t>(static_cast<const unsigned char*>(z) - b) + 1;
  }

  // Data blocks, counted from 1 after the header, linked by their first word.
  if (static_cast<std::uint64_t>(headerSize) + static_cast<std::uint64_t>(fileBlocks) * blockSize > size) bad("blocchi mancanti");
  const size_t perBlock = (blockSize - 6) / recordSize;
  std::vector<size_t> records;
  records.reserve(std::min<size_t>(numRecords, size / recordSize));
  std::vector<bool> seen(static_cast<size_t>(fileBlocks) + 1, false);
  for (unsigned blk = numRecords ? firstBlock : 0; blk != 0;) {
    if (blk > fileBlocks || seen[blk]) bad("catena dei blocchi");
    seen[blk] = true;
    const size_t start = headerSize + static_cast<size_t>(blk - 1) * blockSize;
    const unsigned char* h = b + start;
    const int lastOffset = static_cast<std::int16_t>(Le16(h + 4));
    if (lastOffset >= 0) {
      const size_t inBlock = static_cast<size_t>(lastOffset) / recordSize + 1;
      if (static_cast<size_t>(lastOffset) % recordSize != 0 || inBlock > perBlock) bad("blocco di dati");
      if (records.size() + inBlock > numRecords) bad("numero dei record");
      // Records follow the block's 6-byte head.
      for (size_t k = 0; k < inBlock; ++k) records.push_back(start + 6 + k * recordSize);
    }
    blk = Le16(h);
  }
  if (records.size() != numRecords) bad("numero dei record");
  return records;
}

// pxlib, opened when a table is first read.
struct FunzioniPx {
  decltype(&::PX_SdnToGregorian) PX_SdnToGregorian;
  decltype(&::PX_close) PX_close;
  decltype(&::PX_delete) PX_delete;
  decltype(&::PX_get_data_alpha) PX_get_data_alpha;
  decltype(&::PX_get_data_bcd) PX_get_data_bcd;
  decltype(&::PX_get_data_byte) PX_get_data_byte;
  decltype(&::PX_get_data_double) PX_get_data_double;
  decltype(&::PX_get_data_long) PX_get_data_long;
  decltype(&::PX_get_data_short) PX_get_data_short;
  decltype(&::PX_get_fields) PX_get_fields;
  decltype(&::PX_get_num_fields) PX_get_num_fields;
  decltype(&::PX_get_recordsize) PX_get_recordsize;
  decltype(&::PX_new3) PX_new3;
  decltype(&::PX_open_file) PX_open_file;

  FunzioniPx() {
    const LibreriaDinamica l(TARIVOX_LIBPX);
#define TARIVOX_PX(f) l.Carica(f, #f)
    TARIVOX_PX(PX_SdnToGregorian);
    TARIVOX_PX(PX_close);
    TARIVOX_PX(PX_delete);
    TARIVOX_PX(PX_get_data_alpha);
    TARIVOX_PX(PX_get_data_bcd);
    TARIVOX_PX(PX_get_data_byte);
    TARIVOX_PX(PX_get_data_double);
    TARIVOX_PX(PX_get_data_long);
    TARIVOX_PX(PX_get_data_short);
    TARIVOX_PX(PX_get_fields);
    TARIVOX_PX(PX_get_num_fields);
    TARIVOX_PX(PX_get_recordsize);
    TARIVOX_PX(PX_new3);
    TARIVOX_PX(PX_open_file);
#undef TARIVOX_PX
  }
};

const FunzioniPx& LibPx() {
  static const FunzioniPx f;
  return f;
}

class PxDoc {
 public:
  PxDoc() : doc_(LibPx().PX_new3(&OnError, &Alloc, &Realloc, &Free, &errors_)) {}
  ~PxDoc() {
    if (doc_) {
      if (open_) LibPx().PX_close(doc_);
      LibPx().PX_delete(doc_);
    }
  }
  pxdoc_t* get() const { return doc_; }
  PxErrors errors_;
  bool open_ = false;

 private:
  pxdoc_t* doc_;
};

ColumnType TypeOf(char t) {
  switch (t) {
    case pxfAlpha: return ColumnType::Text;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return ColumnType::Memo;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc: return ColumnType::Integer;
    case pxfNumber:
    case pxfBCD: return ColumnType::Real;
    case pxfCurrency: return ColumnType::Currency;
    case pxfDate:
    case pxfTime:
    case pxfTimestamp: return ColumnType::Date;
    case pxfLogical: return ColumnType::Boolean;
    default: return ColumnType::Binary;
  }
}

// Day 1 of Paradox dates is 01/01/0001; serial day numbers count from 4713 BC.
constexpr long kParadoxDayZero = 1721425;

// A memo field: its first len - 10 bytes are the start of the text; the last
// ten give where the whole text lies in the .mb file (block offset, with the
// slot in the low byte, 0xFF for a block of its own), its length and a
// modification number.
std::string ReadMemo(const unsigned char* p, size_t len, const std::string* mb, const std::string& mbName,
                     const std::string& path, const std::string& table, long row, const std::string& field) {
  const size_t leader = len - 10;
  const std::uint32_t where = Le32(p + leader), size = Le32(p + leader + 4);
  if (size <= leader) return std::string(reinterpret_cast<const char*>(p), size);
  if (!mb)
    Throw("Manca il file dei testi lunghi " + Quoted(mbName) + " della tabella Paradox " + Quoted(path) + ".", path, table,
          row, field);
  auto damaged = [&]() {
    Throw("Il file dei testi lunghi della tabella Paradox " + Quoted(path) + " \xE8 danneggiato o troncato.", path, table, row,
          field);
  };
  const auto* m = reinterpret_cast<const unsigned char*>(mb->data());
  const std::uint64_t block = where & 0xFFFFFF00u, slot = where & 0xFF;
  if (slot == 0xFF) {
    if (block + 9 + size > mb->size() || m[block] != 0x02 || Le32(m + block + 3) != size) damaged();
    return mb->substr(static_cast<size_t>(block) + 9, size);
  }
  // A block shared by up to 64 texts: a table of 5-byte slots after a 12-byte
  // head gives each text's offset and length in 16-byte units.
  if (slot >= 64 || block + 12 + 64 * 5 > mb->size() || m[block] != 0x03) damaged();
  const unsigned char* e = m + block + 12 + slot * 5;
  if (e[1] == 0 || (e[1] - 1u) * 16u + e[4] != size) damaged();
  const std::uint64_t start = block + e[0] * 16u;
  if (start + size > std::min<std::uint64_t>(block + 4096, mb->size())) damaged();
  return mb->substr(static_cast<size_t>(start), size);
}

}  // namespace

std::unique_ptr<Table> OpenParadoxTable(const std::string& path) {
  const std::string table = internal::FileNameOf(path);
  ControllaFileRegolare(path);
  if (!EsisteFile(path)) Throw("Il file " + Quoted(path) + " non esiste.", path);
  const std::string bytes = LeggiFile(path);
  const std::vector<size_t> records = CheckParadoxFile(bytes, path, table);

  PxDoc px;
  if (!px.get())
    throw TarivoxError("Memoria insufficiente per la tabella " + Quoted(path) + ".", Didascalia::Errore,
                       Luogo{path, table, 0, ""});
  auto fail = [&](const std::string& what) {
    Throw("Impossibile leggere la tabella Paradox " + Quoted(path) + ": " + what + ".", path, table);
  };
  if (LibPx().PX_open_file(px.get(), path.c_str()) < 0) fail(px.errors_.first);
  px.open_ = true;

  const int nfields = LibPx().PX_get_num_fields(px.get());
  pxfield_t* fields = LibPx().PX_get_fields(px.get());
  if (nfields <= 0 || !fields) fail(px.errors_.first);
  std::vector<Column> columns(static_cast<size_t>(nfields));
  std::vector<int> offsets(static_cast<size_t>(nfields));
  bool hasBlob = false;
  int off = 0;
  for (int i = 0; i < nfields; ++i) {
    Column& c = columns[static_cast<size_t>(i)];
    c.name = fields[i].px_fname ? fields[i].px_fname : "";
    c.type = TypeOf(fields[i].px_ftype);
    c.size = fields[i].px_ftype == pxfAlpha ? fields[i].px_flen : 0;
    if (c.type == ColumnType::Memo) hasBlob = true;
    offsets[static_cast<size_t>(i)] = off;
    off += fields[i].px_flen;
  }
  const int recordSize = LibPx().PX_get_recordsize(px.get());
  if (recordSize <= 0 || off > recordSize) fail("struttura dei record non valida");

  // Memo texts longer than the part kept in the record live in the .mb file.
  // They are read here rather than through pxlib, whose reading of an .mb
  // file overruns its own buffers when the file is damaged.
  std::string mbName, mb;
  bool hasMb = false;
  if (hasBlob) {
    std::string base = table;
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.resize(dot);
    mbName = base + ".mb";
    std::string found = TrovaIgnorandoMaiuscole(internal::FolderOf(path), mbName);
    if (!found.empty()) {
      mb = LeggiFile(found);
      hasMb = true;
    }
  }

  // The records are taken from the blocks found above, in the order of their
  // chain: pxlib's own PX_get_record walks the chain from its first block for
  // every record, which makes a large table quadratic. pxlib only decodes
  // the fields.
  if (static_cast<size_t>(recordSize) != static_cast<size_t>(Le16(reinterpret_cast<const unsigned char*>(bytes.data()))))
    fail("struttura dei record non valida");
  std::vector<char> data(static_cast<size_t>(recordSize));
  std::vector<std::vector<Value>> rows;
  rows.reserve(records.size());
  for (const size_t at : records) {
    std::memcpy(data.data(), bytes.data() + at, data.size());
    std::vector<Value> row(static_cast<size_t>(nfields));
    for (int i = 0; i < nfields; ++i) {
      char* p = data.data() + offsets[static_cast<size_t>(i)];
      const int len = fields[i].px_flen;
      Value& v = row[static_cast<size_t>(i)];
      // An empty field is all zero bytes; pxlib would read it as the lowest
      // number of its type.
      if (fields[i].px_ftype != pxfAlpha && fields[i].px_ftype != pxfMemoBLOb && fields[i].px_ftype != pxfFmtMemoBLOb &&
          std::all_of(p, p + len, [](char c) { return c == 0; }))
        continue;
      switch (fields[i].px_ftype) {
        case pxfAlpha: {
          char* s = nullptr;
          int rc = LibPx().PX_get_data_alpha(px.get(), p, len, &s);
          if (rc > 0 && s) v = Value::FromText(s);
          else if (rc == 0) v = Value::FromText("");
          if (s) px.get()->free(px.get(), s);
          break;
        }
        case pxfShort: {
          short int x;
          if (LibPx().PX_get_data_short(px.get(), p, len, &x) > 0) v = Value::FromInteger(x);
          break;
        }
        case pxfLong:
        case pxfAutoInc: {
          long x;
          if (LibPx().PX_get_data_long(px.get(), p, len, &x) > 0) v = Value::FromInteger(x);
          break;
        }
        case pxfNumber:
        case pxfCurrency: {
          double x;
          if (LibPx().PX_get_data_double(px.get(), p, len, &x) > 0) v = Value::FromReal(x);
          break;
        }
        case pxfLogical: {
          char x;
          if (LibPx().PX_get_data_byte(px.get(), p, len, &x) > 0) v = Value::FromBoolean(x != 0);
          break;
        }
        case pxfDate: {
          long x;
          if (LibPx().PX_get_data_long(px.get(), p, len, &x) > 0) {
            int y = 0, m = 0, d = 0;
            LibPx().PX_SdnToGregorian(x + kParadoxDayZero, &y, &m, &d);
            DateTime dt;
            dt.year = y;
            dt.month = m;
            dt.day = d;
            v = Value::FromDate(dt);
          }
          break;
        }
        case pxfTime: {
          long x;
          if (LibPx().PX_get_data_long(px.get(), p, len, &x) > 0) v = Value::FromDate(DateTime::FromSerial(x / 86400000.0));
          break;
        }
        case pxfTimestamp: {
          double x;
          if (LibPx().PX_get_data_double(px.get(), p, len, &x) > 0) {
            // Milliseconds since 01/01/0001 (day 1).
            const double days = x / 86400000.0;
            const long whole = static_cast<long>(days);
            int y = 0, m = 0, d = 0;
            LibPx().PX_SdnToGregorian(whole + kParadoxDayZero, &y, &m, &d);
            DateTime dt;
            dt.year = y;
            dt.month = m;
            dt.day = d;
            DateTime t = DateTime::FromSerial(days - static_cast<double>(whole));
            dt.hour = t.hour;
            dt.minute = t.minute;
            dt.second = t.second;
            v = Value::FromDate(dt);
          }
          break;
        }
        case pxfBCD: {
          char* s = nullptr;
          if (LibPx().PX_get_data_bcd(px.get(), reinterpret_cast<unsigned char*>(p), len, &s) > 0 && s) {
            double d;
            if (internal::ParseReal(s, d)) v = Value::FromReal(d);
          }
          if (s) px.get()->free(px.get(), s);
          break;
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
          v = Value::FromText(ReadMemo(reinterpret_cast<const unsigned char*>(p), static_cast<size_t>(len), hasMb ? &mb : nullptr,
                                       mbName, path, table, static_cast<long>(rows.size()) + 1,
                                       columns[static_cast<size_t>(i)].name));
          break;
        }
        default:
          break;  // pictures and other binary fields are not read
      }
    }
    rows.push_back(std::move(row));
  }
  return std::make_unique<Table>(path, table, std::move(columns), std::move(rows));
}

}  // namespace tarivox
