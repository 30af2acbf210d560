// dBASE III/IV and FoxPro tables (.dbf) with their memo files (.dbt, .fpt).
// Text bytes are handed over as they are stored (the converters translate
// the code page themselves); deleted records are skipped.
#include <cmath>
#include <cstring>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesinternal.h"
#include "Platform/tables/tablesource.h"

namespace tarivox {
namespace {

using internal::Le16;
using internal::Le32;
using internal::Quoted;
using internal::Throw;

struct DbfField {
  std::string name;
  char type = 'C';
  size_t length = 0;
  int decimals = 0;
  size_t offset = 0;  // from the start of the record, after the deletion flag
  bool hidden = false;
};

bool IsFoxPro(unsigned char version) {
  return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 || version == 0xFB;
}

bool KnownVersion(unsigned char v) {
  switch (v) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x30: case 0x31: case 0x32: case 0x43:
    case 0x63: case 0x7B: case 0x83: case 0x8B: case 0x8E: case 0xCB: case 0xF5: case 0xFB:
      return true;
    default:
      return false;
  }
}

// The memo file beside a table, read whole.
class MemoFile {
 public:
  MemoFile(std::string path, std::string bytes, unsigned char version) : path_(std::move(path)), bytes_(std::move(bytes)) {
    fox_ = internal::EqualsIgnoringCase(path_.substr(path_.size() >= 4 ? path_.size() - 4 : 0), ".fpt");
    if (bytes_.size() < 512) Throw("Il file dei testi lunghi " + Quoted(path_) + " \xE8 danneggiato o troncato.", path_);
    const auto* h = reinterpret_cast<const unsigned char*>(bytes_.data());
    if (fox_) {
      block_ = (static_cast<size_t>(h[6]) << 8) | h[7];
      if (block_ == 0) block_ = 64;
    } else {
      block_ = version == 0x83 ? 512 : Le16(h + 20);
      if (block_ == 0) block_ = 512;
    }
  }

  // The text of memo block n; 0 is "no memo".
  std::string Read(std::uint64_t n, const std::string& table, long row, const std::string& field) const {
    if (n == 0) return {};
    const std::uint64_t start = n * block_;
    if (start >= bytes_.size() || n > bytes_.size())
      Throw("Il file dei testi lunghi " + Quoted(path_) + " \xE8 danneggiato o troncato.", path_, table, row, field);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + start;
    const size_t avail = bytes_.size() - static_cast<size_t>(start);
    if (fox_) {
      if (avail < 8) Throw("Il file dei testi lunghi " + Quoted(path_) + " \xE8 danneggiato o troncato.", path_, table, row, field);
      const std::uint32_t len = internal::Be32(p + 4);
      if (len > avail - 8)
        Throw("Il file dei testi lunghi " + Quoted(path_) + " \xE8 danneggiato o troncato.", path_, table, row, field);
      return std::string(reinterpret_cast<const char*>(p + 8), len);
    }
    // dBASE IV blocks start with a marker and their length; dBASE III text
    // runs to the first end-of-file byte.
    if (avail >= 8 && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
      const std::uint32_t len = Le32(p + 4);
      if (len < 8 || len - 8 > avail - 8)
        Throw("Il file dei testi lunghi " + Quoted(path_) + " \xE8 danneggiato o troncato.", path_, table, row, field);
      return std::string(reinterpret_cast<const char*>(p + 8), len - 8);
    }
    const void* end = std::memchr(p, 0x1A, avail);
    if (!end) Throw("Il file dei testi lunghi " + Quoted(path_) + " \xE8 danneggiato o troncato.", path_, table, row, field);
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(static_cast<const unsigned char*>(end) - p));
  }

 private:
  std::string path_;
  std::string bytes_;
  size_t block_ = 512;
  bool fox_ = false;
};

ColumnType TypeOf(const DbfField& f, bool fox) {
  switch (f.type) {
    case 'C': return ColumnType::Text;
    case 'M': return ColumnType::Memo;
    case 'N':
    case 'F': return f.decimals > 0 ? ColumnType::Real : ColumnType::Integer;
    case 'I': return ColumnType::Integer;
    case 'B': return fox ? ColumnType::Real : ColumnType::Binary;
    case 'Y': return ColumnType::Currency;
    case 'D':
    case 'T': return ColumnType::Date;
    case 'L': return ColumnType::Boolean;
    default: return ColumnType::Binary;
  }
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

class DbfReader {
 public:
  explicit DbfReader(const std::string& path, bool numeriComeTesto = false)
      : path_(path), table_(internal::FileNameOf(path)), numeriComeTesto_(numeriComeTesto) {}

  std::unique_ptr<Table> Read() {
    ControllaFileRegolare(path_);
    if (!EsisteFile(path_)) Throw("Il file " + Quoted(path_) + " non esiste.", path_);
    bytes_ = LeggiFile(path_);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
    const size_t size = bytes_.size();
    if (size < 32 || !KnownVersion(b[0]))
      Throw("Il file " + Quoted(path_) + " non \xE8 una tabella dBASE.", path_, table_);
    const unsigned char version = b[0];
    const bool fox = IsFoxPro(version);
    const std::uint32_t count = Le32(b + 4);
    const size_t headerLen = Le16(b + 8);
    const size_t recordLen = Le16(b + 10);
    if (headerLen < 33 || recordLen < 1 || headerLen > size) Damaged();

    std::vector<DbfField> fields;
    size_t pos = 32, offset = 1;
    bool terminated = false;
    while (pos < headerLen) {
      if (b[pos] == 0x0D) {
        terminated = true;
        break;
      }
      if (pos + 32 > headerLen) break;
      DbfField f;
      const char* name = reinterpret_cast<const char*>(b + pos);
      f.name.assign(name, strnlen(name, 11));
      f.type = static_cast<char>(b[pos + 11]);
      f.length = b[pos + 16];
      f.decimals = b[pos + 17];
      // Character fields longer than 255 keep the high byte of the length in
      // the decimals byte (Clipper, FoxPro).
      if (f.type == 'C') {
        f.length |= static_cast<size_t>(f.decimals) << 8;
        f.decimals = 0;
      }
      f.hidden = f.type == '0';  // FoxPro's null flags
      f.offset = offset;
      offset += f.length;
      fields.push_back(std::move(f));
      pos += 32;
    }
    if (!terminated || fields.empty() || offset > recordLen) Damaged();
    if (static_cast<std::uint64_t>(count) * recordLen > size - headerLen)
      Throw("La tabella " + Quoted(path_) + " \xE8 incompleta (file troncato).", path_, table_);

    bool hasMemo = false;
    std::vector<Column> columns;
    std::vector<const DbfField*> visible;
    for (const auto& f : fields) {
      if (f.hidden) continue;
      Column c;
      c.name = f.name;
      c.type = TypeOf(f, fox);
      c.size = f.type == 'C' ? static_cast<int>(f.length) : 0;
      if (c.type == ColumnType::Memo) hasMemo = true;
      columns.push_back(c);
      visible.push_back(&f);
    }
    if (hasMemo) OpenMemo(version);

    std::vector<std::vector<Value>> rows;
    rows.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const unsigned char* rec = b + headerLen + static_cast<size_t>(i) * recordLen;
      if (rec[0] == '*') continue;  // deleted
      std::vector<Value> row;
      row.reserve(visible.size());
      for (const DbfField* f : visible)
        row.push_back(Convert(*f, rec + f->offset, fox, static_cast<long>(rows.size()) + 1));
      rows.push_back(std::move(row));
    }
    return std::make_unique<Table>(path_, table_, std::move(columns), std::move(rows));
  }

 private:
  [[noreturn]] void Damaged() const {
    Throw("La tabella " + Quoted(path_) + " \xE8 danneggiata: intestazione non valida.", path_, table_);
  }

  void OpenMemo(unsigned char version) {
    const std::string folder = internal::FolderOf(path_);
    std::string base = internal::FileNameOf(path_);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.resize(dot);
    const char* first = IsFoxPro(version) ? ".fpt" : ".dbt";
    const char* second = IsFoxPro(version) ? ".dbt" : ".fpt";
    std::string memo = TrovaIgnorandoMaiuscole(folder, base + first);
    if (memo.empty()) memo = TrovaIgnorandoMaiuscole(folder, base + second);
    if (memo.empty())
      Throw("Manca il file dei testi lunghi della tabella " + Quoted(path_) + " (" + base + first + ").", path_, table_);
    memo_ = std::make_unique<MemoFile>(memo, LeggiFile(memo), version);
  }

  [[noreturn]] void BadValue(const DbfField& f, std::string_view raw, long row) const {
    Throw("Valore non valido " + Quoted(raw) + " nella tabella " + Quoted(path_) + ".", path_, table_, row, f.name);
  }

  Value Convert(const DbfField& f, const unsigned char* p, bool fox, long row) const {
    std::string_view raw(reinterpret_cast<const char*>(p), f.length);
    switch (f.type) {
      case 'C':
        return Value::FromText(std::string(TrimRight(raw)));
      case 'N':
      case 'F': {
        std::string_view t = internal::Trim(TrimRight(raw));
        if (t.empty()) return Value();
        // Stars are a number too wide for its field; they and any other
        // bytes that are no number stay text where the caller asks so.
        if (numeriComeTesto_) {
          double d;
          if (!internal::ParseReal(t, d) || !std::isfinite(d)) return Value::FromText(std::string(t));
        }
        if (t.find_first_not_of('*') == std::string_view::npos) return Value();
        if (f.decimals == 0 && t.find_first_of(".eE") == std::string_view::npos) {
          std::int64_t i;
          if (internal::ParseInteger(t, i)) return Value::FromInteger(i);
        }
        double d;
        if (internal::ParseReal(t, d)) return Value::FromReal(d);
        BadValue(f, raw, row);
      }
      case 'D': {
        std::string_view t = internal::Trim(raw);
        if (t.empty() || t == "00000000") return Value();
        DateTime d;
        std::string iso;
        if (t.size() == 8) iso = std::string(t.substr(0, 4)) + "-" + std::string(t.substr(4, 2)) + "-" + std::string(t.substr(6, 2));
        if (!internal::ParseDate(iso, d)) BadValue(f, raw, row);
        return Value::FromDate(d);
      }
      case 'L': {
        const char c = raw.empty() ? ' ' : raw[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return Value::FromBoolean(true);
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return Value::FromBoolean(false);
        return Value();
      }
      case 'M': {
        std::uint64_t block = 0;
        if (f.length == 4) {
          block = Le32(p);
        } else {
          std::string_view t = internal::Trim(TrimRight(raw));
          if (t.empty()) return Value::FromText("");
          std::int64_t n;
          if (!internal::ParseInteger(t, n) || n < 0) BadValue(f, raw, row);
          block = static_cast<std::uint64_t>(n);
        }
        return Value::FromText(memo_->Read(block, table_, row, f.name));
      }
      case 'I':
        if (f.length != 4) BadValue(f, raw, row);
        return Value::FromInteger(static_cast<std::int32_t>(Le32(p)));
      case 'Y': {
        if (f.length != 8) BadValue(f, raw, row);
        std::uint64_t u = Le32(p) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
        return Value::FromReal(static_cast<double>(static_cast<std::int64_t>(u)) / 10000.0);
      }
      case 'B': {
        if (!fox || f.length != 8) return Value();
        std::uint64_t u = Le32(p) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return Value::FromReal(d);
      }
      case 'T': {
        if (f.length != 8) BadValue(f, raw, row);
        const std::int32_t julian = static_cast<std::int32_t>(Le32(p));
        const std::uint32_t ms = Le32(p + 4);
        if (julian == 0) return Value();
        // Julian day 2415019 is 30/12/1899, day 0 of the program's dates; a
        // day outside the years 1 to 9999 or a time past midnight is damage.
        const std::int64_t days = static_cast<std::int64_t>(julian) - 2415019;
        if (days < -693593 || days > 2958465 || ms >= 86400000u)
          Throw("Data non valida nella tabella " + Quoted(path_) + ".", path_, table_, row, f.name);
        return Value::FromDate(DateTime::FromSerial(static_cast<double>(days) + ms / 86400000.0));
      }
      default:
        return Value();  // pictures and other binary fields are not read
    }
  }

  std::string path_;
  std::string table_;
  bool numeriComeTesto_ = false;
  std::string bytes_;
  std::unique_ptr<MemoFile> memo_;
};

// A folder of table files of one kind, each a table named by its file.
class FolderSource : public TableSource {
 public:
  using Reader = std::unique_ptr<Table> (*)(const std::string&);
  FolderSource(const std::string& folder, const char* ext, Reader reader)
      : TableSource(folder), ext_(ext), reader_(reader) {
    if (!EsisteCartella(folder)) Throw("La cartella " + Quoted(folder) + " non esiste.", folder);
  }

  std::vector<std::string> TableNames() override {
    std::vector<std::string> names;
    for (const std::string& f : ElencaFile(Path(), std::string("*") + ext_)) names.push_back(internal::FileNameOf(f));
    internal::SortTableNames(names);
    return names;
  }

  std::unique_ptr<Table> OpenTable(std::string_view name) override {
    std::string file(name);
    const std::string ext = ext_;
    if (file.size() < ext.size() || !internal::EqualsIgnoringCase(file.substr(file.size() - ext.size()), ext)) file += ext;
    std::string folder = Path();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string path = TrovaIgnorandoMaiuscole(folder, file);
    if (path.empty())
      Throw("Tabella " + Quoted(name) + " non trovata nella cartella " + Quoted(Path()) + ".", Path(), std::string(name));
    return reader_(path);
  }

 private:
  const char* ext_;
  Reader reader_;
};

}  // namespace

std::unique_ptr<Table> OpenDbaseTable(const std::string& path) { return DbfReader(path).Read(); }

std::unique_ptr<Table> OpenDbaseTableNumeriComeTesto(const std::string& path) { return DbfReader(path, true).Read(); }

std::unique_ptr<TableSource> OpenDbaseFolder(const std::string& folder) {
  return std::make_unique<FolderSource>(folder, ".dbf", &OpenDbaseTable);
}

std::unique_ptr<TableSource> OpenParadoxFolder(const std::string& folder) {
  return std::make_unique<FolderSource>(folder, ".db", &OpenParadoxTable);
}

}  // namespace tarivox
