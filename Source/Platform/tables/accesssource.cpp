// Access databases through libmdb. The file is read into memory, its header
// checked, and libmdb works on that buffer, in a child process; every table
// is read whole.
#include <fcntl.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

// mdbtools.h wraps its includes in extern "C"; glib's C++ templates must be seen first.
#include <glib.h>
#include <mdbtools.h>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/libreriadinamica.h"
#include "Platform/tables/tablesinternal.h"
#include "Platform/tables/tablesource.h"

namespace tarivox {
namespace {

using internal::Quoted;
using internal::Throw;

// libmdb prints numbers through the C library, which follows the process
// locale (an Italian locale would print "12,5"); its calls run under "C".
class CLocale {
 public:
  CLocale() { old_ = uselocale(Handle()); }
  ~CLocale() { uselocale(old_); }
  // Made before the child is forked: a child of a program with threads must
  // not take the C library's locale lock, which another thread may hold.
  static locale_t Handle() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
  }

 private:
  locale_t old_;
};

// libmdb, opened when a database is first read. Loaded before a reading's
// child is forked: the child of a program with threads must not take the
// dynamic loader's lock, which another thread may hold.
struct FunzioniMdb {
  decltype(&::mdb_open_buffer) open_buffer;
  decltype(&::mdb_close) close;
  decltype(&::mdb_read_catalog) read_catalog;
  decltype(&::mdb_is_system_table) is_system_table;
  decltype(&::mdb_set_date_fmt) set_date_fmt;
  decltype(&::mdb_set_boolean_fmt_numbers) set_boolean_fmt_numbers;
  decltype(&::mdb_set_bind_size) set_bind_size;
  decltype(&::mdb_read_table) read_table;
  decltype(&::mdb_read_columns) read_columns;
  decltype(&::mdb_rewind_table) rewind_table;
  decltype(&::mdb_fetch_row) fetch_row;
  decltype(&::mdb_free_tabledef) free_tabledef;
  decltype(&::mdb_bind_column) bind_column;

  FunzioniMdb() {
    const LibreriaDinamica l(TARIVOX_LIBMDB);
#define TARIVOX_MDB(f) l.Carica(f, "mdb_" #f)
    TARIVOX_MDB(open_buffer);
    TARIVOX_MDB(close);
    TARIVOX_MDB(read_catalog);
    TARIVOX_MDB(is_system_table);
    TARIVOX_MDB(set_date_fmt);
    TARIVOX_MDB(set_boolean_fmt_numbers);
    TARIVOX_MDB(set_bind_size);
    TARIVOX_MDB(read_table);
    TARIVOX_MDB(read_columns);
    TARIVOX_MDB(rewind_table);
    TARIVOX_MDB(fetch_row);
    TARIVOX_MDB(free_tabledef);
    TARIVOX_MDB(bind_column);
#undef TARIVOX_MDB
  }
};

const FunzioniMdb& LibMdb() {
  static const FunzioniMdb f;
  return f;
}

constexpr size_t kJet3Page = 2048;
constexpr size_t kJet4Page = 4096;
// Memo texts come through the bind buffers whole only when they fit:
// 64K characters of UTF-8 need at most 192 KiB.
constexpr size_t kBindSize = 256 * 1024;

std::string NonAccess(const std::string& path) {
  return "Formato di database non riconosciuto: il file " + Quoted(path) +
         " non \xE8 un database Access o \xE8 danneggiato.";
}

// Checks the start of an Access file (at least its first 0x20 bytes) and its
// size; returns the page size.
size_t CheckHeader(std::string_view head, size_t fileSize, const std::string& path) {
  static const unsigned char kMagic[4] = {0x00, 0x01, 0x00, 0x00};
  if (head.size() < 0x20 || std::memcmp(head.data(), kMagic, 4) != 0 ||
      (head.substr(4, 15) != "Standard Jet DB" && head.substr(4, 15) != "Standard ACE DB"))
    Throw(NonAccess(path), path);
  const size_t page = head[0x14] == 0 ? kJet3Page : kJet4Page;
  // A database is whole pages, and holds at least its header and the first
  // page of the catalog; anything else was cut short.
  if (fileSize % page != 0 || fileSize < 3 * page)
    Throw("Il database " + Quoted(path) + " \xE8 incompleto o danneggiato (file troncato).", path);
  return page;
}

ColumnType TypeOf(int mdbType) {
  switch (mdbType) {
    case MDB_TEXT: return ColumnType::Text;
    case MDB_MEMO: return ColumnType::Memo;
    case MDB_BOOL: return ColumnType::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return ColumnType::Integer;
    case MDB_MONEY: return ColumnType::Currency;
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return ColumnType::Real;
    case MDB_DATETIME: return ColumnType::Date;
    case MDB_REPID: return ColumnType::Text;
    default: return ColumnType::Binary;
  }
}

// One reading of the database through libmdb; runs in a child process (below).
class MdbSession {
 public:
  MdbSession(const std::string& bytes, const std::string& path) : bytes_(bytes), path_(path) {
    CLocale c;
    // Opened without MDB_WRITABLE, libmdb only reads the buffer.
    mdb_ = LibMdb().open_buffer(const_cast<char*>(bytes_.data()), bytes_.size(), MDB_NOFLAGS);
    // The header was an Access one (CheckHeader): what libmdb cannot open
    // past it is a damaged database, not a file of another kind.
    if (!mdb_) Throw("Il database " + Quoted(path) + " \xE8 danneggiato e non pu\xF2 essere letto.", path);
    LibMdb().set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
    LibMdb().set_boolean_fmt_numbers(mdb_);
    LibMdb().set_bind_size(mdb_, kBindSize);
    if (!LibMdb().read_catalog(mdb_, MDB_TABLE)) {
      LibMdb().close(mdb_);
      mdb_ = nullptr;
      Throw("Impossibile leggere l'elenco delle tabelle del database " + Quoted(path) + ".", path);
    }
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry->object_type != MDB_TABLE || LibMdb().is_system_table(entry)) continue;
      // Names are UTF-8 from libmdb; the program works in Windows-1252.
      std::string name = Utf8ToCp1252(entry->object_name);
      names_.push_back(name);
      entries_.push_back({name, entry});
    }
    internal::SortTableNames(names_);
    CheckCatalog();
  }

  ~MdbSession() {
    if (mdb_) {
      CLocale c;
      LibMdb().close(mdb_);
    }
  }

  const std::string& Path() const { return path_; }
  const std::vector<std::string>& Names() const { return names_; }

  std::unique_ptr<Table> OpenTable(std::string_view name) {
    const std::string* found = internal::FindName(names_, name);
    if (!found)
      Throw("Tabella " + Quoted(name) + " non trovata nel database " + Quoted(Path()) + ".", Path(), std::string(name));
    MdbCatalogEntry* entry = nullptr;
    for (auto& e : entries_)
      if (e.first == *found) entry = e.second;
    try {
      return ReadTable(*found, entry);
    } catch (const std::bad_alloc&) {
      // Counts read from a damaged page can ask for any amount of memory.
      Throw("La tabella " + Quoted(*found) + " del database " + Quoted(Path()) + " \xE8 danneggiata.", Path(), *found);
    } catch (const std::length_error&) {
      Throw("La tabella " + Quoted(*found) + " del database " + Quoted(Path()) + " \xE8 danneggiata.", Path(), *found);
    }
  }

 private:
  // libmdb reads a cut-short file without complaint, returning fewer rows. The
  // row count kept in each table definition tells: the catalog itself is
  // read once here and must give all of its rows.
  void CheckCatalog() {
    CLocale c;
    MdbCatalogEntry* sys = nullptr;
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry->object_type == MDB_TABLE && std::strcmp(entry->object_name, "MSysObjects") == 0) sys = entry;
    }
    bool ok = sys != nullptr;
    if (ok) {
      MdbTableDef* table = LibMdb().read_table(sys);
      ok = table != nullptr;
      if (ok) {
        ok = LibMdb().read_columns(table) != nullptr;
        if (ok) {
          LibMdb().rewind_table(table);
          unsigned rows = 0;
          while (rows <= table->num_rows && LibMdb().fetch_row(table)) ++rows;
          ok = rows == table->num_rows;
        }
        LibMdb().free_tabledef(table);
      }
    }
    if (!ok) {
      LibMdb().close(mdb_);
      mdb_ = nullptr;
      Throw("Il database " + Quoted(Path()) + " \xE8 danneggiato: l'elenco delle tabelle \xE8 incompleto.", Path());
    }
  }

  // A memo kept outside its row points to a page; a page past the end of the
  // file, or a memo that comes back empty although its header gives it a
  // length, means the file lost that page.
  bool MemoIntact(const MdbColumn* col, size_t textLen) const {
    const size_t page = static_cast<size_t>(mdb_->fmt->pg_size);
    if (col->cur_value_len < 12 || col->cur_value_start < 0 ||
        static_cast<size_t>(col->cur_value_start) + 12 > page)
      return true;  // nothing stored for this row
    const unsigned char* h = mdb_->pg_buf + col->cur_value_start;
    const std::uint32_t word = internal::Le32(h);
    const std::uint32_t length = word & 0x3FFFFFFF;
    if (length == 0) return true;
    if (textLen == 0) return false;
    if (word & 0x80000000u) return true;  // kept inside the row
    const std::uint32_t lvalPage = internal::Le32(h + 4) >> 8;
    return static_cast<size_t>(lvalPage) * page < bytes_.size();
  }

  // Dates are read from the stored number: libmdb's own text of a date
  // breaks for years before 1900 and after 9998.
  Value RawDate(const MdbColumn* col) const {
    const size_t page = static_cast<size_t>(mdb_->fmt->pg_size);
    if (col->cur_value_len != 8 || col->cur_value_start < 0 || static_cast<size_t>(col->cur_value_start) + 8 > page)
      return Value();
    const unsigned char* p = mdb_->pg_buf + col->cur_value_start;
    std::uint64_t bits = static_cast<std::uint64_t>(internal::Le32(p)) | (static_cast<std::uint64_t>(internal::Le32(p + 4)) << 32);
    double serial;
    std::memcpy(&serial, &bits, sizeof serial);
    return Value::FromDate(DateTime::FromSerial(serial));
  }

  std::unique_ptr<Table> ReadTable(const std::string& name, MdbCatalogEntry* entry) {
    CLocale c;
    const std::string& path = Path();
    MdbTableDef* table = LibMdb().read_table(entry);
    if (!table) Throw("Impossibile leggere la tabella " + Quoted(name) + " del database " + Quoted(path) + ".", path, name);
    struct Free {
      MdbTableDef* t;
      ~Free() { LibMdb().free_tabledef(t); }
    } guard{table};
    if (!LibMdb().read_columns(table))
      Throw("Impossibile leggere i campi della tabella " + Quoted(name) + ".", path, name);
    LibMdb().rewind_table(table);

    const unsigned ncols = table->num_cols;
    // Access tables have at most 255 columns; more is a damaged definition.
    if (ncols == 0 || ncols > 255 || !table->columns || table->columns->len != ncols)
      Throw("La tabella " + Quoted(name) + " del database " + Quoted(path) + " \xE8 danneggiata.", path, name);
    std::vector<Column> columns(ncols);
    std::vector<int> types(ncols);
    std::vector<std::vector<char>> buffers(ncols, std::vector<char>(kBindSize + 1));
    std::vector<int> lens(ncols);
    std::vector<MdbColumn*> cols(ncols);
    for (unsigned i = 0; i < ncols; ++i) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
      cols[i] = col;
      columns[i].name = Utf8ToCp1252(col->name);
      columns[i].type = TypeOf(col->col_type);
      columns[i].size = col->col_type == MDB_TEXT ? col->col_size / (mdb_->f->jet_version == MDB_VER_JET3 ? 1 : 2) : 0;
      types[i] = col->col_type;
      if (columns[i].type != ColumnType::Binary) LibMdb().bind_column(table, static_cast<int>(i) + 1, buffers[i].data(), &lens[i]);
    }

    std::vector<std::vector<Value>> rows;
    rows.reserve(std::min<size_t>(table->num_rows, bytes_.size() / 8));
    // The catalog's row count bounds the walk, so that a damaged page chain
    // cannot make it run on.
    const size_t limit = static_cast<size_t>(table->num_rows) + 1;
    while (rows.size() <= limit) {
      for (auto& l : lens) l = 0;
      if (!LibMdb().fetch_row(table)) break;
      std::vector<Value> row(ncols);
      for (unsigned i = 0; i < ncols; ++i) {
        if (columns[i].type == ColumnType::Binary) continue;
        const int len = std::min<int>(std::max(lens[i], 0), static_cast<int>(kBindSize));
        std::string_view text(buffers[i].data(), static_cast<size_t>(len));
        if (types[i] == MDB_MEMO && !MemoIntact(cols[i], text.size()))
          Throw("Il database " + Quoted(path) + " \xE8 danneggiato: un testo lungo della tabella " + Quoted(name) +
                    " non \xE8 leggibile.",
                path, name, static_cast<long>(rows.size()) + 1, columns[i].name);
        if (types[i] == MDB_DATETIME) {
          row[i] = RawDate(cols[i]);
          continue;
        }
        row[i] = Convert(types[i], text, name, columns[i].name, static_cast<long>(rows.size()) + 1);
      }
      rows.push_back(std::move(row));
    }
    if (rows.size() != table->num_rows)
      Throw("La tabella " + Quoted(name) + " del database " + Quoted(path) + " \xE8 danneggiata.", path, name);
    return std::make_unique<Table>(path, name, std::move(columns), std::move(rows));
  }

  Value Convert(int type, std::string_view text, const std::string& table, const std::string& field, long row) {
    switch (type) {
      case MDB_TEXT:
      case MDB_MEMO:
        return Value::FromText(Utf8ToCp1252(text));
      case MDB_REPID:
        return text.empty() ? Value() : Value::FromText(std::string(text));
      case MDB_BOOL:
        return Value::FromBoolean(text == "1");
      default:
        break;
    }
    if (text.empty()) return Value();  // a Null number or date
    if (type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT) {
      std::int64_t i;
      if (internal::ParseInteger(text, i)) return Value::FromInteger(i);
    } else if (type == MDB_DATETIME) {
      DateTime d;
      if (internal::ParseDate(text, d)) return Value::FromDate(d);
    } else {
      double d;
      if (internal::ParseReal(text, d)) return Value::FromReal(d);
      // A real the database holds but that is no number (a NaN or an
      // infinity written by the program that made the file) is the value
      // itself: the reader that takes it as a price says so and goes on,
      // a whole table is not refused for one field.
      std::string t(text);
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (t == "nan" || t == "-nan" || t == "+nan") return Value::FromReal(std::numeric_limits<double>::quiet_NaN());
      if (t == "inf" || t == "+inf" || t == "infinity") return Value::FromReal(std::numeric_limits<double>::infinity());
      if (t == "-inf" || t == "-infinity") return Value::FromReal(-std::numeric_limits<double>::infinity());
    }
    Throw("Valore non leggibile " + Quoted(Utf8ToCp1252(text)) + " nel database " + Quoted(Path()) + ".", Path(), table,
          row, field);
  }

  const std::string& bytes_;
  std::string path_;
  MdbHandle* mdb_ = nullptr;
  std::vector<std::string> names_;
  std::vector<std::pair<std::string, MdbCatalogEntry*>> entries_;
};


// ---------------------------------------------------------------- isolation
//
// libmdb reads whatever a damaged file holds and can crash on it (a broken
// usage map sends it through wild pointers). Each reading therefore runs in
// a child process that hands its result back through a pipe; a child that
// dies or runs too long is a damaged database, never a crash of the program.

class Writer {
 public:
  void Byte(unsigned char b) { out_ += static_cast<char>(b); }
  void Int(std::int64_t v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void Real(double v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void Str(const std::string& s) {
    Int(static_cast<std::int64_t>(s.size()));
    out_ += s;
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  unsigned char Byte() {
    Need(1);
    return static_cast<unsigned char>(in_[pos_++]);
  }
  std::int64_t Int() {
    std::int64_t v;
    Need(sizeof v);
    std::memcpy(&v, in_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return v;
  }
  double Real() {
    double v;
    Need(sizeof v);
    std::memcpy(&v, in_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return v;
  }
  std::string Str() {
    const std::int64_t n = Int();
    if (n < 0) throw std::length_error("bad length");
    Need(static_cast<size_t>(n));
    std::string s = in_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }

 private:
  void Need(size_t n) const {
    if (in_.size() - pos_ < n) throw std::length_error("short message");
  }
  const std::string& in_;
  size_t pos_ = 0;
};

void EncodeTable(Writer& w, Table& t) {
  w.Int(t.ColumnCount());
  for (int i = 0; i < t.ColumnCount(); ++i) {
    w.Str(t.ColumnAt(i).name);
    w.Byte(static_cast<unsigned char>(t.ColumnAt(i).type));
    w.Int(t.ColumnAt(i).size);
  }
  w.Int(t.RecordCount());
  for (t.First(); !t.Eof(); t.Next()) {
    for (int i = 0; i < t.ColumnCount(); ++i) {
      const Value& v = t.ValueAt(i);
      w.Byte(static_cast<unsigned char>(v.kind()));
      switch (v.kind()) {
        case Value::Kind::Null: break;
        case Value::Kind::Text: w.Str(v.text()); break;
        case Value::Kind::Integer:
        case Value::Kind::Boolean: w.Int(v.integer()); break;
        case Value::Kind::Real: w.Real(v.real()); break;
        case Value::Kind::Date: w.Real(v.date().ToSerial()); break;
      }
    }
  }
}

std::unique_ptr<Table> DecodeTable(Reader& r, const std::string& file, const std::string& name) {
  const std::int64_t ncols = r.Int();
  std::vector<Column> columns(static_cast<size_t>(ncols));
  for (auto& c : columns) {
    c.name = r.Str();
    c.type = static_cast<ColumnType>(r.Byte());
    c.size = static_cast<int>(r.Int());
  }
  const std::int64_t nrows = r.Int();
  std::vector<std::vector<Value>> rows(static_cast<size_t>(nrows));
  for (auto& row : rows) {
    row.resize(columns.size());
    for (auto& v : row) {
      switch (static_cast<Value::Kind>(r.Byte())) {
        case Value::Kind::Null: break;
        case Value::Kind::Text: v = Value::FromText(r.Str()); break;
        case Value::Kind::Integer: v = Value::FromInteger(r.Int()); break;
        case Value::Kind::Boolean: v = Value::FromBoolean(r.Int() != 0); break;
        case Value::Kind::Real: v = Value::FromReal(r.Real()); break;
        case Value::Kind::Date: v = Value::FromDate(DateTime::FromSerial(r.Real())); break;
      }
    }
  }
  return std::make_unique<Table>(file, name, std::move(columns), std::move(rows));
}

// A reading longer than this is a loop on damaged data.
constexpr unsigned kChildSeconds = 600;

// The memory a reading may take beyond what the program held when it
// started the child. A database cut short at a page boundary sends libmdb
// allocating without end; a whole one needs a few times its size at most.
std::atomic<size_t> gMemoriaImposta{0};

size_t ChildMemory(size_t fileSize) {
  if (const size_t imposta = gMemoriaImposta.load()) return imposta;
  constexpr size_t kBase = size_t(256) << 20;
  constexpr size_t kPerByte = 64;
  if (fileSize > (SIZE_MAX - kBase) / kPerByte) return SIZE_MAX;
  return kBase + kPerByte * fileSize;
}

// The address space the program uses now, from /proc (0 when unknown).
size_t AddressSpaceInUse() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[128];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return 0;
  buf[n] = '\0';
  size_t pages = 0;
  for (const char* p = buf; *p >= '0' && *p <= '9'; ++p) pages = pages * 10 + static_cast<size_t>(*p - '0');
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `work` in a child process and returns what it wrote; an error thrown
// there comes back as the same TarivoxError here. The child runs under a
// time limit and a memory limit; past either, the reading ends as damaged.
std::string RunIsolated(const std::function<void(Writer&)>& work, const std::string& path, const std::string& table,
                        size_t fileSize) {
  CLocale::Handle();
  LibMdb();
  // Measured before the fork: the child must not parse anything it could
  // find half-written by another thread.
  const size_t inUse = AddressSpaceInUse();
  const size_t budget = ChildMemory(fileSize);
  const rlim_t limit = inUse == 0 || budget > SIZE_MAX - inUse ? RLIM_INFINITY : static_cast<rlim_t>(inUse + budget);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    Throw("Impossibile leggere il database " + Quoted(path) + ": " + std::strerror(errno) + ".", path, table);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    Throw("Impossibile leggere il database " + Quoted(path) + ": " + std::strerror(errno) + ".", path, table);
  }
  if (pid == 0) {
    ::close(fds[0]);
    // libmdb's own warnings and page dumps about a damaged file mean nothing
    // to the user and are no output of the program: the answer goes through
    // the pipe alone.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    if (limit != RLIM_INFINITY) {
      struct rlimit rl {};
      ::getrlimit(RLIMIT_AS, &rl);
      if (rl.rlim_max == RLIM_INFINITY || limit < rl.rlim_max) {
        rl.rlim_cur = limit;
        ::setrlimit(RLIMIT_AS, &rl);
      }
    }
    // The alarm must end the child whatever the program did with SIGALRM:
    // its handler and its blocked signals are inherited through fork.
    ::signal(SIGALRM, SIG_DFL);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::sigprocmask(SIG_UNBLOCK, &alarm, nullptr);
    ::alarm(kChildSeconds);
    Writer w;
    try {
      w.Byte('K');
      work(w);
    } catch (const TarivoxError& e) {
      w.bytes().clear();
      w.Byte('E');
      w.Byte(e.Resa() == Forma::Proprio ? 'P' : 'I');
      w.Str(e.Messaggio());
      w.Str(e.Dove().file);
      w.Str(e.Dove().tabella);
      w.Int(e.Dove().riga);
      w.Str(e.Dove().campo);
    } catch (...) {
      w.bytes().clear();
      w.Byte('D');
    }
    const std::string& out = w.bytes();
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::_exit(3);
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // Whatever happens here (even running out of memory for the answer), the
  // pipe is closed and the child reaped, never left behind as a zombie.
  struct Child {
    pid_t pid;
    int fd;
    bool reaped = false;
    int Wait() {
      if (fd >= 0) ::close(fd);
      fd = -1;
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      reaped = true;
      return status;
    }
    ~Child() {
      if (reaped) return;
      ::kill(pid, SIGKILL);
      Wait();
    }
  } child{pid, fds[0]};
  std::string in;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(child.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
  }
  const int status = child.Wait();
  const std::string damaged = table.empty()
                                  ? "Il database " + Quoted(path) + " \xE8 danneggiato e non pu\xF2 essere letto."
                                  : "La tabella " + Quoted(table) + " del database " + Quoted(path) + " \xE8 danneggiata.";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.empty()) Throw(damaged, path, table);
  if (in[0] == 'E') {
    std::string msg;
    Luogo luogo;
    bool proprio = true;
    try {
      Reader r(in);
      r.Byte();
      proprio = r.Byte() == 'P';
      msg = r.Str();
      luogo.file = r.Str();
      luogo.tabella = r.Str();
      luogo.riga = static_cast<long>(r.Int());
      luogo.campo = r.Str();
    } catch (const std::exception&) {
      Throw(damaged, path, table);
    }
    TarivoxError e(msg, Didascalia::Errore, luogo);
    if (proprio) throw e.Proprio(mb::ICONERROR);
    throw e;
  }
  if (in[0] != 'K') Throw(damaged, path, table);
  return in;
}

class AccessSource : public TableSource {
 public:
  explicit AccessSource(const std::string& path) : TableSource(path) {
    bytes_ = LeggiFile(path);
    CheckHeader(bytes_, bytes_.size(), path);
    const std::string out = RunIsolated(
        [&](Writer& w) {
          MdbSession s(bytes_, path);
          w.Int(static_cast<std::int64_t>(s.Names().size()));
          for (const auto& n : s.Names()) w.Str(n);
        },
        path, "", bytes_.size());
    try {
      Reader r(out);
      r.Byte();
      const std::int64_t n = r.Int();
      for (std::int64_t i = 0; i < n; ++i) names_.push_back(r.Str());
    } catch (const std::exception&) {
      Throw("Il database " + Quoted(path) + " \xE8 danneggiato e non pu\xF2 essere letto.", path);
    }
  }

  std::vector<std::string> TableNames() override { return names_; }

  std::unique_ptr<Table> OpenTable(std::string_view name) override {
    const std::string* found = internal::FindName(names_, name);
    if (!found)
      Throw("Tabella " + Quoted(name) + " non trovata nel database " + Quoted(Path()) + ".", Path(), std::string(name));
    const std::string table = *found;
    const std::string out = RunIsolated(
        [&](Writer& w) {
          MdbSession s(bytes_, Path());
          std::unique_ptr<Table> t = s.OpenTable(table);
          EncodeTable(w, *t);
        },
        Path(), table, bytes_.size());
    try {
      Reader r(out);
      r.Byte();
      return DecodeTable(r, Path(), table);
    } catch (const std::exception&) {
      Throw("La tabella " + Quoted(table) + " del database " + Quoted(Path()) + " \xE8 danneggiata.", Path(), table);
    }
  }

 private:
  std::string bytes_;
  std::vector<std::string> names_;
};


}  // namespace

std::unique_ptr<TableSource> OpenAccessDatabase(const std::string& path) {
  ControllaFileRegolare(path);
  if (!EsisteFile(path)) Throw("Il file " + Quoted(path) + " non esiste.", path);
  return std::make_unique<AccessSource>(path);
}

void ImpostaMemoriaLetturaAccess(size_t byte) { gMemoriaImposta.store(byte); }

void CheckAccessExclusive(const std::string& path) {
  ControllaFileRegolare(path);
  // Non-blocking: a FIFO must not hang the check (it is refused below).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    Throw("Impossibile aprire il file " + Quoted(path) + ": " + std::strerror(errno) + ".", path);
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    Throw("Impossibile leggere il file " + Quoted(path) + ": " + std::strerror(errno) + ".", path);
  if (!S_ISREG(st.st_mode)) Throw(NonAccess(path), path);
  char head[0x20] = {};
  const ssize_t n = ::read(fd, head, sizeof head);
  // A file that cannot be read is not therefore of another kind.
  if (n < 0) Throw("Impossibile leggere il file " + Quoted(path) + ": " + std::strerror(errno) + ".", path);
  CheckHeader(std::string_view(head, static_cast<size_t>(n)), static_cast<size_t>(st.st_size), path);
  const std::string lock = FileDiBloccoAccess(path);
  if (!lock.empty())
    Throw("Il file " + Quoted(path) + " \xE8 gi\xE0 in uso da un altro programma (esiste il file di blocco " +
              Quoted(internal::FileNameOf(lock)) + ").",
          path);
  if (FileBloccato(path))
    Throw("Il file " + Quoted(path) + " \xE8 gi\xE0 in uso da un altro programma.", path);
}

}  // namespace tarivox
