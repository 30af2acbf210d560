#include "Platform/xls/xlsworkbook.h"

#include "Platform/realtext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/compoundfile.h"
#include "Platform/xls/xlsinternal.h"

namespace tarivox::xls {

namespace detail {

// Every failure of the reading is about the file (damaged, of another kind,
// protected): a message of the program's own.
void Fail(std::string_view messageUtf8) { throw TarivoxError(Utf8ToCp1252(messageUtf8)).Proprio(mb::ICONERROR); }

void Damaged(std::string_view detailUtf8) {
  Fail("Il file Excel è danneggiato o non è un file .xls valido (" + std::string(detailUtf8) + ").");
}

}  // namespace detail

using detail::Damaged;
using detail::F64;
using detail::Fail;
using detail::U16;
using detail::U32;

namespace {

// Record identifiers of the BIFF stream.
enum : uint16_t {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kFont = 0x0031,
  kContinue = 0x003C,
  kWindow1 = 0x003D,
  kCodePage = 0x0042,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kMulBlank = 0x00BE,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kBlank = 0x0201,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kFormula3 = 0x0206,
  kString = 0x0207,
  kBof2 = 0x0009,
  kBof3 = 0x0209,
  kFont34 = 0x0231,
  kXf3 = 0x0243,
  kRk = 0x027E,
  kBof4 = 0x0409,
  kFormula4 = 0x0406,
  kXf4 = 0x0443,
  kBof = 0x0809,
};

constexpr int kMaxColumns = 256;

struct Record {
  uint16_t id = 0;
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t offset = 0;  // of the header, in the stream
};

// Walks the records of a BIFF stream; every length is checked against the
// bytes that are left.
class RecordReader {
 public:
  explicit RecordReader(std::string_view s) : s_(s) {}
  void Seek(size_t pos) {
    if (pos > s_.size()) Damaged("posizione di un foglio fuori dal flusso");
    pos_ = pos;
  }
  bool AtEnd() const { return pos_ >= s_.size(); }
  Record Next() {
    if (s_.size() - pos_ < 4) Damaged("intestazione di record troncata");
    const auto* p = reinterpret_cast<const unsigned char*>(s_.data()) + pos_;
    Record r;
    r.id = U16(p);
    r.size = U16(p + 2);
    r.offset = pos_;
    if (s_.size() - pos_ - 4 < r.size) Damaged("record troncato");
    r.data = p + 4;
    pos_ += 4 + r.size;
    return r;
  }
  uint16_t PeekId() const {
    if (s_.size() - pos_ < 4) return 0xFFFF;
    return U16(reinterpret_cast<const unsigned char*>(s_.data()) + pos_);
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

// Reads a record's data together with the CONTINUE records that follow it.
// A string whose characters cross into the next piece starts that piece
// with a new option byte (its characters may switch between one and two
// bytes there); every other field simply goes on.
class Pieces {
 public:
  void Add(const unsigned char* d, size_t n) { pieces_.push_back({d, n}); }
  void Reset() { pieces_.clear(), i_ = 0, pos_ = 0; }
  bool AtEnd() {
    Normalise();
    return i_ >= pieces_.size();
  }
  uint8_t Byte() {
    Normalise();
    if (i_ >= pieces_.size()) Damaged("dati di un record terminati prima del previsto");
    return pieces_[i_].first[pos_++];
  }
  uint16_t Word() {
    uint16_t lo = Byte();
    return uint16_t(lo | (Byte() << 8));
  }
  uint32_t DWord() {
    uint32_t lo = Word();
    return lo | (uint32_t(Word()) << 16);
  }
  void Skip(uint64_t n) {
    while (n > 0) {
      Normalise();
      if (i_ >= pieces_.size()) Damaged("dati di un record terminati prima del previsto");
      size_t avail = pieces_[i_].second - pos_;
      size_t take = avail < n ? avail : size_t(n);
      pos_ += take;
      n -= take;
    }
  }
  // A BIFF8 string of count characters after its option byte.
  std::u16string Chars(size_t count, bool wide) {
    std::u16string out;
    out.reserve(count < 4096 ? count : 4096);
    while (out.size() < count) {
      if (i_ < pieces_.size() && pos_ >= pieces_[i_].second) {
        // Characters go on in the next CONTINUE, behind a fresh option byte.
        ++i_, pos_ = 0;
        if (i_ >= pieces_.size()) Damaged("stringa troncata");
        if (pieces_[i_].second == 0) Damaged("stringa troncata");
        wide = (pieces_[i_].first[pos_++] & 1) != 0;
        continue;
      }
      if (i_ >= pieces_.size()) Damaged("stringa troncata");
      const unsigned char* p = pieces_[i_].first;
      size_t n = pieces_[i_].second;
      if (wide) {
        while (out.size() < count && pos_ + 2 <= n) out.push_back(char16_t(U16(p + pos_))), pos_ += 2;
        if (out.size() < count && pos_ + 1 == n) Damaged("carattere diviso tra due record");
      } else {
        while (out.size() < count && pos_ < n) out.push_back(char16_t(p[pos_++]));
      }
    }
    return out;
  }
  // A string with an option byte before its characters (BIFF8), with its
  // rich-text runs and Far-East data skipped.
  std::u16string Biff8String(size_t count) {
    uint8_t flags = Byte();
    uint16_t runs = (flags & 0x08) ? Word() : 0;
    uint32_t ext = (flags & 0x04) ? DWord() : 0;
    std::u16string s = Chars(count, (flags & 0x01) != 0);
    Skip(uint64_t(runs) * 4 + ext);
    return s;
  }

 private:
  void Normalise() {
    while (i_ < pieces_.size() && pos_ >= pieces_[i_].second) ++i_, pos_ = 0;
  }
  std::vector<std::pair<const unsigned char*, size_t>> pieces_;
  size_t i_ = 0, pos_ = 0;
};

const char* ErrorText(int code) {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#N/A";
  }
}

double RkValue(uint32_t rk) {
  double v;
  if (rk & 2) {
    v = double(int32_t(rk) >> 2);
  } else {
    uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 1) ? v / 100 : v;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

// Fills a Workbook from the bytes of a BIFF stream.
class BiffParser {
 public:
  BiffParser(Workbook& book, std::string_view stream, std::string singleSheetName)
      : book_(book), stream_(stream), singleSheetName_(std::move(singleSheetName)) {}

  void Run() {
    RecordReader rr(stream_);
    Record bof = rr.Next();
    int version = BofVersion(bof);
    book_.biff_ = version;
    if (version == 2) Fail("Il file Excel è in un formato troppo vecchio (Excel 2.x) e non può essere letto: salvarlo come cartella di lavoro .xls recente.");
    uint16_t type = bof.size >= 4 ? U16(bof.data + 2) : 0;
    if (version <= 4) {
      if (type == 0x0100)
        Fail("Il file Excel è una cartella di lavoro di Excel 4 con più fogli, formato non supportato: salvarlo come cartella di lavoro .xls recente.");
      if (type != 0x0010) Fail("Il file Excel non contiene un foglio di lavoro.");
      auto sheet = std::make_unique<Worksheet>();
      sheet->book_ = &book_;
      sheet->name_ = singleSheetName_;
      ReadSheet(rr, *sheet, true);
      book_.sheets_.push_back(std::move(sheet));
      book_.active_ = 1;
      return;
    }
    if (type != 0x0005) Fail("Il file Excel non contiene una cartella di lavoro (forse è un foglio grafico o di macro).");
    ReadGlobals(rr);
    int tab = 0;
    int activeSheet = 0;
    for (const Bound& b : bounds_) {
      if (b.type == 0) {
        auto sheet = std::make_unique<Worksheet>();
        sheet->book_ = &book_;
        sheet->name_ = b.name;
        RecordReader sr(stream_);
        sr.Seek(b.offset);
        Record sbof = sr.Next();
        if (sbof.id != kBof) Damaged("inizio di un foglio non trovato");
        if (sbof.size >= 4 && U16(sbof.data + 2) == 0x0010) ReadSheet(sr, *sheet, false);
        book_.sheets_.push_back(std::move(sheet));
        if (tab == activeTab_) activeSheet = int(book_.sheets_.size());
      }
      ++tab;
    }
    if (book_.sheets_.empty()) Fail("Il file Excel non contiene fogli di lavoro.");
    book_.active_ = activeSheet > 0 ? activeSheet : 1;
  }

 private:
  struct Bound {
    size_t offset;
    int type;
    std::string name;
  };

  static int BofVersion(const Record& bof) {
    switch (bof.id) {
      case kBof2: return 2;
      case kBof3: return 3;
      case kBof4: return 4;
      case kBof: {
        if (bof.size < 4) Damaged("record di inizio troncato");
        uint16_t v = U16(bof.data);
        if (v == 0x0600) return 8;
        if (v == 0x0500 || v == 0x0400 || v == 0x0000) return 5;  // BIFF5/7 write 0x0500
        Damaged("versione BIFF sconosciuta");
      }
      default: Damaged("record di inizio mancante");
    }
  }

  // An 8-bit text in the workbook's code page.
  std::string Narrow(const unsigned char* p, size_t n) const {
    std::string s(reinterpret_cast<const char*>(p), n);
    if (codePage_ == 850 || codePage_ == 437) return Cp850ToCp1252(s);
    return s;
  }

  void ReadGlobals(RecordReader& rr) {
    Pieces sst;
    bool inSst = false;
    for (;;) {
      if (rr.AtEnd()) Damaged("fine della parte generale della cartella mancante");
      Record r = rr.Next();
      if (r.id == kContinue) {
        if (inSst) sst.Add(r.data, r.size);
        continue;
      }
      inSst = false;
      switch (r.id) {
        case kEof:
          ParseSst(sst);
          return;
        case kFilePass:
          Fail("Il file Excel è protetto da password e non può essere letto: toglierne la protezione e salvarlo di nuovo.");
        case kCodePage:
          if (r.size >= 2) codePage_ = U16(r.data);
          break;
        case kDateMode:
          if (r.size >= 2) book_.dates1904_ = U16(r.data) == 1;
          break;
        case kWindow1:
          if (r.size >= 12) activeTab_ = U16(r.data + 10);
          break;
        case kFont: ReadFont(r); break;
        case kXf:
          if (r.size < 2) Damaged("formato di cella troncato");
          book_.xfFont_.push_back(U16(r.data));
          break;
        case kBoundSheet: ReadBound(r); break;
        case kSst:
          if (book_.biff_ < 8) break;
          sst.Reset();
          sst.Add(r.data, r.size);
          inSst = true;
          break;
        case kBof:
          SkipSubstream(rr);
          break;
        default: break;
      }
    }
  }

  void ReadBound(const Record& r) {
    if (r.size < 7) Damaged("voce di foglio troncata");
    Bound b;
    b.offset = U32(r.data);
    b.type = r.data[5];
    size_t len = r.data[6];
    if (book_.biff_ >= 8) {
      Pieces p;
      p.Add(r.data + 7, r.size - 7);
      b.name = Utf16ToCp1252(p.Biff8String(len));
    } else {
      if (7 + len > r.size) Damaged("nome di foglio troncato");
      b.name = Narrow(r.data + 7, len);
    }
    bounds_.push_back(std::move(b));
  }

  void AddFont(FontStyle f) {
    // Font index 4 is never written; formats count as if it were there.
    if (book_.fonts_.size() == 4) book_.fonts_.push_back(FontStyle{});
    book_.fonts_.push_back(std::move(f));
  }

  void ReadFont(const Record& r) {
    if (r.size < 15) Damaged("carattere troncato");
    FontStyle f;
    f.height = U16(r.data);
    uint16_t opt = U16(r.data + 2);
    uint16_t weight = U16(r.data + 6);
    uint16_t esc = U16(r.data + 8);
    f.bold = weight >= 700;
    f.italic = opt & 0x02;
    f.strikeOut = opt & 0x08;
    f.underline = r.data[10] != 0;
    f.superscript = esc == 1;
    f.subscript = esc == 2;
    size_t len = r.data[14];
    if (book_.biff_ >= 8) {
      Pieces p;
      p.Add(r.data + 15, r.size - 15);
      f.name = Utf16ToCp1252(p.Biff8String(len));
    } else {
      if (15 + len > r.size) Damaged("nome di carattere troncato");
      f.name = Narrow(r.data + 15, len);
    }
    AddFont(std::move(f));
  }

  void ReadFont34(const Record& r) {
    if (r.size < 7) Damaged("carattere troncato");
    FontStyle f;
    f.height = U16(r.data);
    uint16_t opt = U16(r.data + 2);
    f.bold = opt & 0x01;
    f.italic = opt & 0x02;
    f.underline = opt & 0x04;
    f.strikeOut = opt & 0x08;
    size_t len = r.data[6];
    if (7 + len > r.size) Damaged("nome di carattere troncato");
    f.name = Narrow(r.data + 7, len);
    AddFont(std::move(f));
  }

  void ParseSst(Pieces& sst) {
    if (sst.AtEnd()) return;
    sst.DWord();
    uint32_t unique = sst.DWord();
    for (uint32_t i = 0; i < unique; ++i) {
      // Some writers count more strings than they store; the table ends
      // with its data.
      if (sst.AtEnd()) break;
      uint16_t n = sst.Word();
      book_.strings_.push_back(Utf16ToCp1252(sst.Biff8String(n)));
    }
  }

  static void SkipSubstream(RecordReader& rr) {
    int depth = 1;
    while (depth > 0) {
      if (rr.AtEnd()) Damaged("fine di un foglio incorporato mancante");
      Record r = rr.Next();
      if (r.id == kBof || r.id == kBof4 || r.id == kBof3) ++depth;
      if (r.id == kEof) --depth;
    }
  }

  Cell& Put(Worksheet& s, const unsigned char* d, CellKind kind) {
    unsigned row = U16(d), col = U16(d + 2);
    if (col >= kMaxColumns) Damaged("colonna di una cella fuori intervallo");
    if (row >= s.rows_.size()) s.rows_.resize(size_t(row) + 1);
    auto& cells = s.rows_[row];
    if (col >= cells.size()) cells.resize(size_t(col) + 1);
    if (int(col) + 1 > s.lastColumn_) s.lastColumn_ = int(col) + 1;
    Cell& c = cells[col];
    c = Cell{};
    c.kind = kind;
    c.xf = U16(d + 4);
    return c;
  }

  // An 8-byte number that is an infinity or a NaN is no value a spreadsheet
  // shows: it reads as the error "#NUM!", never as a number.
  void PutNumber(Worksheet& s, const unsigned char* d, double x) {
    if (std::isfinite(x))
      Put(s, d, CellKind::Number).number = x;
    else
      Put(s, d, CellKind::Error).number = 0x24;
  }

  uint32_t AddString(std::string s) {
    book_.strings_.push_back(std::move(s));
    return uint32_t(book_.strings_.size() - 1);
  }

  static void Need(const Record& r, size_t n) {
    if (r.size < n) Damaged("record di cella troncato");
  }

  // A text of a LABEL or STRING record: BIFF8 counts characters and has an
  // option byte; older versions store code-page bytes.
  std::string LabelText(const unsigned char* p, size_t avail, Pieces* more) {
    if (avail < 2) Damaged("testo di cella troncato");
    size_t n = U16(p);
    if (book_.biff_ >= 8) {
      Pieces local;
      Pieces& pc = more ? *more : local;
      if (!more) pc.Add(p + 2, avail - 2);
      return Utf16ToCp1252(pc.Biff8String(n));
    }
    if (2 + n > avail) Damaged("testo di cella troncato");
    return Narrow(p + 2, n);
  }

  void ReadSheet(RecordReader& rr, Worksheet& s, bool withGlobals) {
    // A formula whose text result follows in a STRING record (row, column).
    bool pending = false;
    unsigned pendingRow = 0, pendingCol = 0;
    for (;;) {
      if (rr.AtEnd()) Damaged("fine di un foglio mancante");
      Record r = rr.Next();
      const unsigned char* d = r.data;
      switch (r.id) {
        case kEof:
          return;
        case kBof:
        case kBof4:
        case kBof3:
          SkipSubstream(rr);
          break;
        case kNumber:
          Need(r, 14);
          PutNumber(s, d, F64(d + 6));
          break;
        case kRk:
          Need(r, 10);
          Put(s, d, CellKind::Number).number = RkValue(U32(d + 6));
          break;
        case kMulRk: {
          Need(r, 6);
          size_t n = (r.size - 6) / 6;
          unsigned row = U16(d), first = U16(d + 2);
          for (size_t i = 0; i < n; ++i) {
            unsigned char rec[6];
            rec[0] = uint8_t(row), rec[1] = uint8_t(row >> 8);
            unsigned col = first + unsigned(i);
            rec[2] = uint8_t(col), rec[3] = uint8_t(col >> 8);
            rec[4] = d[4 + 6 * i], rec[5] = d[5 + 6 * i];
            if (col > 0xFFFF) Damaged("colonna di una cella fuori intervallo");
            Put(s, rec, CellKind::Number).number = RkValue(U32(d + 6 + 6 * i));
          }
          break;
        }
        case kBlank:
          Need(r, 6);
          Put(s, d, CellKind::Empty);
          break;
        case kMulBlank: {
          Need(r, 6);
          size_t n = (r.size - 6) / 2;
          unsigned row = U16(d), first = U16(d + 2);
          for (size_t i = 0; i < n; ++i) {
            unsigned char rec[6];
            unsigned col = first + unsigned(i);
            if (col > 0xFFFF) Damaged("colonna di una cella fuori intervallo");
            rec[0] = uint8_t(row), rec[1] = uint8_t(row >> 8);
            rec[2] = uint8_t(col), rec[3] = uint8_t(col >> 8);
            rec[4] = d[4 + 2 * i], rec[5] = d[5 + 2 * i];
            Put(s, rec, CellKind::Empty);
          }
          break;
        }
        case kLabelSst: {
          Need(r, 10);
          uint32_t idx = U32(d + 6);
          if (idx >= book_.strings_.size()) Damaged("indice di stringa condivisa fuori intervallo");
          Put(s, d, CellKind::Text).text = idx;
          break;
        }
        case kLabel:
        case kRString: {
          Need(r, 8);
          Pieces more;
          Pieces* mp = nullptr;
          if (book_.biff_ >= 8) {
            more.Add(d + 8, r.size - 8);
            while (rr.PeekId() == kContinue) {
              Record c = rr.Next();
              more.Add(c.data, c.size);
            }
            mp = &more;
          }
          std::string t = LabelText(d + 6, r.size - 6, mp);
          Put(s, d, CellKind::Text).text = AddString(std::move(t));
          break;
        }
        case kBoolErr: {
          Need(r, 8);
          bool err = d[7] != 0;
          Cell& c = Put(s, d, err ? CellKind::Error : CellKind::Boolean);
          c.number = err ? d[6] : (d[6] ? 1 : 0);
          break;
        }
        case kFormula:
        case kFormula3:
        case kFormula4: {
          Need(r, 14);
          const unsigned char* res = d + 6;
          pending = false;
          if (U16(res + 6) == 0xFFFF) {
            switch (res[0]) {
              case 0:
                Put(s, d, CellKind::Text).text = AddString({});
                pending = true, pendingRow = U16(d), pendingCol = U16(d + 2);
                break;
              case 1: Put(s, d, CellKind::Boolean).number = res[2] ? 1 : 0; break;
              case 2: Put(s, d, CellKind::Error).number = res[2]; break;
              default: Put(s, d, CellKind::Text).text = AddString({}); break;  // empty text
            }
          } else {
            PutNumber(s, d, F64(res));
          }
          break;
        }
        case kString: {
          Pieces more;
          Pieces* mp = nullptr;
          if (book_.biff_ >= 8) {
            if (r.size < 2) Damaged("risultato di formula troncato");
            more.Add(r.data + 2, r.size - 2);
            while (rr.PeekId() == kContinue) {
              Record c = rr.Next();
              more.Add(c.data, c.size);
            }
            mp = &more;
          }
          std::string t = LabelText(r.data, r.size, mp);
          if (pending) s.rows_[pendingRow][pendingCol].text = AddString(std::move(t));
          pending = false;
          break;
        }
        case kFilePass:
          Fail("Il file Excel è protetto da password e non può essere letto: toglierne la protezione e salvarlo di nuovo.");
        case kCodePage:
          if (withGlobals && r.size >= 2) codePage_ = U16(d);
          break;
        case kFont34:
          if (withGlobals) ReadFont34(r);
          break;
        case kFont:
          if (withGlobals) ReadFont(r);
          break;
        case kXf3:
        case kXf4:
          if (withGlobals) {
            if (r.size < 1) Damaged("formato di cella troncato");
            book_.xfFont_.push_back(d[0]);
          }
          break;
        case kDateMode:
          if (withGlobals && r.size >= 2) book_.dates1904_ = U16(d) == 1;
          break;
        default:
          break;
      }
      // Only SHRFMLA, ARRAY and TABLE may stand between a formula and its
      // STRING record.
      if (pending && r.id != kFormula && r.id != kFormula3 && r.id != kFormula4 && r.id != 0x04BC &&
          r.id != 0x0221 && r.id != 0x0236)
        pending = false;
    }
  }

  Workbook& book_;
  std::string_view stream_;
  std::string singleSheetName_;
  std::vector<Bound> bounds_;
  int codePage_ = 1252;
  int activeTab_ = 0;
};

// ---------------------------------------------------------------------------

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

Workbook::Workbook(Workbook&& o) noexcept
    : sheets_(std::move(o.sheets_)),
      strings_(std::move(o.strings_)),
      fonts_(std::move(o.fonts_)),
      xfFont_(std::move(o.xfFont_)),
      active_(o.active_),
      biff_(o.biff_),
      dates1904_(o.dates1904_) {
  for (auto& s : sheets_) s->book_ = this;
}

Workbook& Workbook::operator=(Workbook&& o) noexcept {
  sheets_ = std::move(o.sheets_);
  strings_ = std::move(o.strings_);
  fonts_ = std::move(o.fonts_);
  xfFont_ = std::move(o.xfFont_);
  active_ = o.active_;
  biff_ = o.biff_;
  dates1904_ = o.dates1904_;
  for (auto& s : sheets_) s->book_ = this;
  return *this;
}

Workbook Workbook::FromBytes(std::string_view bytes, const std::string& fileName) {
  Workbook book;
  try {
    std::string stream;
    std::string_view biff;
    if (IsCompoundFile(bytes)) {
      if (!ReadCompoundStream(bytes, {"Workbook", "Book"}, stream))
        Fail("Il file non contiene una cartella di lavoro Excel.");
      biff = stream;
    } else if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K') {
      Fail("Il file è una cartella di lavoro in formato .xlsx, che non può essere letta: salvarlo in formato .xls (Excel 97-2003).");
    } else {
      // Files of Excel 2 to 4 are a bare BIFF stream without a compound file.
      uint16_t first = bytes.size() >= 2 ? U16(reinterpret_cast<const unsigned char*>(bytes.data())) : 0;
      if (first != kBof2 && first != kBof3 && first != kBof4 && first != kBof)
        Fail("Il file non è una cartella di lavoro Excel (.xls).");
      biff = bytes;
    }
    std::string sheetName = fileName.empty() ? std::string("Foglio1") : Utf8ToCp1252(BaseName(fileName));
    BiffParser(book, biff, sheetName).Run();
  } catch (TarivoxError& e) {
    if (fileName.empty()) throw;
    throw e.ConLuogo(Luogo{Utf8ToCp1252(fileName), {}, 0, {}});
  }
  return book;
}

Workbook Workbook::Open(const std::string& path) {
  // A folder, FIFO or device is refused before the open could wait on it.
  ControllaFileRegolare(path);
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    throw TarivoxError(Utf8ToCp1252("Impossibile aprire la cartella di lavoro Excel."), Didascalia::Errore,
                       Luogo{Utf8ToCp1252(path), {}, 0, {}})
        .Proprio(mb::ICONERROR);
  }
  // The stream buffer reports a failed read (EIO on a damaged disk or share)
  // by throwing its own exception, whose text names neither the file nor the
  // workbook: it is said here in our words, with the file's name.
  std::string bytes;
  bool guasto = false;
  try {
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    guasto = true;
  }
  if (guasto || f.bad()) {
    throw TarivoxError(Utf8ToCp1252("Impossibile leggere la cartella di lavoro Excel."), Didascalia::Errore,
                       Luogo{Utf8ToCp1252(path), {}, 0, {}})
        .Proprio(mb::ICONERROR);
  }
  if (bytes.empty()) {
    throw TarivoxError(Utf8ToCp1252("Il file Excel è vuoto."), Didascalia::Errore, Luogo{Utf8ToCp1252(path), {}, 0, {}})
        .Proprio(mb::ICONERROR);
  }
  return FromBytes(bytes, path);
}

const Worksheet& Workbook::Sheet(int index) const {
  if (index < 1 || index > int(sheets_.size())) {
    throw TarivoxError(Utf8ToCp1252("Il foglio " + std::to_string(index) + " non esiste nella cartella di lavoro."))
        .Proprio(mb::ICONERROR);
  }
  return *sheets_[size_t(index) - 1];
}

const Worksheet* Workbook::FindSheet(std::string_view name) const {
  auto up = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : char(c); };
  for (const auto& s : sheets_) {
    const std::string& n = s->Name();
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; ++i) same = up(n[i]) == up(name[i]);
    if (same) return s.get();
  }
  return nullptr;
}

std::vector<std::string> Workbook::SheetNames() const {
  std::vector<std::string> v;
  for (const auto& s : sheets_) v.push_back(s->Name());
  return v;
}

const std::string& Workbook::String(uint32_t index) const {
  static const std::string empty;
  return index < strings_.size() ? strings_[index] : empty;
}

FontStyle Workbook::FontOfFormat(uint16_t xf) const {
  // Files without formats (some older writers) read with the default font.
  size_t font = xf < xfFont_.size() ? xfFont_[xf] : 0;
  if (font < fonts_.size()) return fonts_[font];
  return fonts_.empty() ? FontStyle{} : fonts_[0];
}

// ---------------------------------------------------------------------------

const Cell* Worksheet::Find(int row, int column) const {
  if (row < 1 || column < 1 || size_t(row) > rows_.size()) return nullptr;
  const auto& cells = rows_[size_t(row) - 1];
  if (size_t(column) > cells.size()) return nullptr;
  return &cells[size_t(column) - 1];
}

CellKind Worksheet::Kind(int row, int column) const {
  const Cell* c = Find(row, column);
  return c ? c->kind : CellKind::Empty;
}

std::string Worksheet::Text(int row, int column) const {
  const Cell* c = Find(row, column);
  if (!c) return {};
  switch (c->kind) {
    case CellKind::Empty: return {};
    case CellKind::Number: return RealToText(c->number);
    case CellKind::Text: return book_->String(c->text);
    case CellKind::Boolean: return c->number != 0 ? "True" : "False";
    case CellKind::Error: return ErrorText(int(c->number));
  }
  return {};
}

double Worksheet::Number(int row, int column) const {
  const Cell* c = Find(row, column);
  if (!c || (c->kind != CellKind::Number && c->kind != CellKind::Boolean)) return 0;
  return c->number;
}

FontStyle Worksheet::Font(int row, int column) const {
  const Cell* c = Find(row, column);
  // A cell without a record has the default cell format; its font is font 0.
  if (!c) return book_->FontOfFormat(0xFFFF);
  return book_->FontOfFormat(c->xf);
}


}  // namespace tarivox::xls
