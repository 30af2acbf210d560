// Writes the small dBASE and Paradox tables the table tests read. The files
// are committed in data/; run `make_table_fixtures <folder>` to make them
// again after a change here, and review the difference.
//
// dBASE files are written by the small writer below (there is no dBASE
// library on this platform); Paradox files by pxlib's writer.
// paradox.h declares C functions without extern "C".
extern "C" {
#include <paradox.h>
}

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutBe32(std::string& s, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

void Save(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::cerr << "cannot write " << path << "\n";
    std::exit(1);
  }
}

// ------------------------------------------------------------------ dBASE

struct DbfField {
  std::string name;
  char type;
  unsigned length;
  unsigned decimals = 0;
};

enum class MemoStyle { None, Dbase3, Dbase4, FoxPro };

// A record is one text per field as it is stored (numbers right-aligned,
// dates YYYYMMDD, memos their text); binary fields take their bytes. A
// record whose first text is "*DELETED*" is written as deleted.
class DbfWriter {
 public:
  DbfWriter(unsigned char version, std::vector<DbfField> fields, MemoStyle memo)
      : version_(version), fields_(std::move(fields)), memo_(memo) {
    memoBlock_ = memo == MemoStyle::FoxPro ? 64 : 512;
    memoBytes_.assign(memoBlock_ == 64 ? 512 : 512, '\0');
  }

  void Add(std::vector<std::string> values, bool deleted = false) {
    std::string rec(1, deleted ? '*' : ' ');
    for (size_t i = 0; i < fields_.size(); ++i) {
      const DbfField& f = fields_[i];
      std::string v = i < values.size() ? values[i] : "";
      if (f.type == 'M') {
        v = MemoRef(v, f.length);
      } else if (f.type == 'N' || f.type == 'F') {
        v = std::string(f.length > v.size() ? f.length - v.size() : 0, ' ') + v;
      } else if (f.type == 'I' || f.type == 'Y' || f.type == 'T' || f.type == 'B' || f.type == '0') {
        // already binary
      } else {
        v.resize(f.length, ' ');
      }
      v.resize(f.length, f.type == 'C' ? ' ' : '\0');
      rec += v;
    }
    records_.push_back(rec);
  }

  void Write(const std::string& dbfPath, const std::string& memoPath) {
    const bool fox = version_ == 0x30;
    size_t recordLen = 1;
    for (const auto& f : fields_) recordLen += f.length;
    size_t headerLen = 32 + 32 * fields_.size() + 1 + (fox ? 263 : 0);
    std::string h(headerLen, '\0');
    h[0] = static_cast<char>(version_);
    h[1] = 126;  // last update 2026-12-14
    h[2] = 12;
    h[3] = 14;
    Put32(h, 4, static_cast<std::uint32_t>(records_.size()));
    Put16(h, 8, static_cast<unsigned>(headerLen));
    Put16(h, 10, static_cast<unsigned>(recordLen));
    size_t pos = 32, offset = 1;
    for (const auto& f : fields_) {
      std::memcpy(&h[pos], f.name.data(), std::min<size_t>(f.name.size(), 10));
      h[pos + 11] = f.type;
      if (fox) Put32(h, pos + 12, static_cast<std::uint32_t>(offset));
      h[pos + 16] = static_cast<char>(f.length & 0xFF);
      h[pos + 17] = static_cast<char>(f.type == 'C' ? (f.length >> 8) : f.decimals);
      offset += f.length;
      pos += 32;
    }
    h[pos] = 0x0D;
    std::string out = h;
    for (const auto& r : records_) out += r;
    out += '\x1A';
    Save(dbfPath, out);
    if (memo_ == MemoStyle::None) return;
    // Header: next free block, and the block size where the format keeps it.
    const std::uint32_t next = static_cast<std::uint32_t>((memoBytes_.size() + memoBlock_ - 1) / memoBlock_);
    if (memo_ == MemoStyle::FoxPro) {
      PutBe32(memoBytes_, 0, next);
      memoBytes_[6] = static_cast<char>(memoBlock_ >> 8);
      memoBytes_[7] = static_cast<char>(memoBlock_ & 0xFF);
    } else {
      Put32(memoBytes_, 0, next);
      if (memo_ == MemoStyle::Dbase4) Put16(memoBytes_, 20, static_cast<unsigned>(memoBlock_));
    }
    memoBytes_.resize(static_cast<size_t>(next) * memoBlock_, '\0');
    Save(memoPath, memoBytes_);
  }

 private:
  std::string MemoRef(const std::string& text, unsigned width) {
    if (text.empty()) return width == 4 ? std::string(4, '\0') : std::string(width, ' ');
    const size_t block = (memoBytes_.size() + memoBlock_ - 1) / memoBlock_;
    memoBytes_.resize(block * memoBlock_, '\0');
    std::string data;
    if (memo_ == MemoStyle::FoxPro) {
      data.assign(8, '\0');
      PutBe32(data, 0, 1);  // a text memo
      PutBe32(data, 4, static_cast<std::uint32_t>(text.size()));
      data += text;
    } else if (memo_ == MemoStyle::Dbase4) {
      data = "\xFF\xFF\x08";
      data += '\0';
      data.resize(8, '\0');
      Put32(data, 4, static_cast<std::uint32_t>(text.size() + 8));
      data += text;
    } else {
      data = text + "\x1A\x1A";
    }
    memoBytes_ += data;
    if (width == 4) {
      std::string r(4, '\0');
      Put32(r, 0, static_cast<std::uint32_t>(block));
      return r;
    }
    std::string n = std::to_string(block);
    return std::string(width - n.size(), ' ') + n;
  }

  unsigned char version_;
  std::vector<DbfField> fields_;
  MemoStyle memo_;
  size_t memoBlock_;
  std::string memoBytes_;
  std::vector<std::string> records_;
};

std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  Put32(s, 0, v);
  return s;
}
std::string Le64(std::uint64_t v) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

void WriteDbase(const std::string& dir) {
  // dBASE III with a .dbt: the fields of the Venice price list, a deleted
  // record, a blank price, code page 850 bytes (0x85 is "à"), and a memo
  // longer than one 512-byte block.
  DbfWriter venezia(0x83,
                    {{"CODICE", 'C', 10}, {"DESCRIZION", 'C', 60}, {"UNITA_MISU", 'C', 6}, {"TIPO_VOCE", 'C', 10},
                     {"PREZZO_VE", 'N', 12, 2}, {"PREZZO_ME", 'N', 12, 2}, {"DATA", 'D', 8}, {"ATTIVO", 'L', 1},
                     {"NOTE", 'M', 10}},
                    MemoStyle::Dbase3);
  std::string lungo;
  for (int i = 0; i < 40; ++i) lungo += "Riga " + std::to_string(i) + " del testo lungo; ";
  venezia.Add({"C01", "OPERE MURARIE", "", "capitolo", "", "", "20011231", "T", ""});
  venezia.Add({"V01", "Intonaco civile", "", "voce", "", "", "", "F", "Nota breve"});
  venezia.Add({"X99", "Record cancellato", "", "voce", "1.00", "2.00", "", "", ""}, true);
  venezia.Add({"V01a", "su pareti interne", "m\xFD", "tipo", "12.50", "11.75", "20020115", "?", lungo});
  venezia.Add({"V01b", "su pareti esterne, qualit\x85 alta", "m\xFD", "tipo", "-3.40", "1234567.89", "", " ", ""});
  venezia.Write(dir + "/venezia.dbf", dir + "/venezia.dbt");

  // dBASE IV memos: blocks with their own length marker.
  DbfWriter quattro(0x8B, {{"CODICE", 'C', 8}, {"ESTESA", 'M', 10}, {"QTA", 'N', 5}}, MemoStyle::Dbase4);
  quattro.Add({"A1", "Prima descrizione estesa", "7"});
  quattro.Add({"A2", "", "   "});
  quattro.Add({"A3", std::string(700, 'x') + "fine", "-12"});
  quattro.Write(dir + "/quattro.dbf", dir + "/quattro.dbt");

  // Visual FoxPro: binary integer, currency, date-time and memo fields.
  DbfWriter fox(0x30,
                {{"CODICE", 'C', 8}, {"QTA", 'I', 4}, {"PREZZO", 'Y', 8}, {"QUANDO", 'T', 8}, {"NOTE", 'M', 4}},
                MemoStyle::FoxPro);
  // 2002-01-15 is Julian day 2452290; 13:45:30 is 49530000 ms.
  fox.Add({"F1", Le32(42), Le64(125000), Le32(2452290) + Le32(49530000), "Testo FoxPro"});
  fox.Add({"F2", Le32(static_cast<std::uint32_t>(-5)), Le64(static_cast<std::uint64_t>(-7500)), Le32(0) + Le32(0), ""});
  fox.Write(dir + "/fox.dbf", dir + "/fox.fpt");

  // A table with memo fields whose memo file is missing.
  DbfWriter orfano(0x83, {{"CODICE", 'C', 8}, {"NOTE", 'M', 10}}, MemoStyle::Dbase3);
  orfano.Add({"Z1", "testo"});
  orfano.Write(dir + "/orfano.dbf", dir + "/orfano_memo_non_fornito.dbt");
  std::remove((dir + "/orfano_memo_non_fornito.dbt").c_str());
}

// ------------------------------------------------------------------ Paradox

struct PxColumn {
  const char* name;
  char type;
  int length;
};

// A row is one text per field; numbers are written from their text, an
// empty text leaves the field empty.
void WriteParadox(const std::string& path, const std::vector<PxColumn>& cols,
                  const std::vector<std::vector<std::string>>& rows, const std::string& blobPath = "") {
  pxdoc_t* doc = PX_new();
  std::vector<pxfield_t> fields(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) {
    fields[i].px_fname = PX_strdup(doc, cols[i].name);
    fields[i].px_ftype = cols[i].type;
    fields[i].px_flen = cols[i].length;
    fields[i].px_fdc = 0;
  }
  // pxlib takes over the field array and frees it on PX_delete.
  auto* owned = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * cols.size(), "fields"));
  std::memcpy(owned, fields.data(), sizeof(pxfield_t) * cols.size());
  std::remove(path.c_str());
  if (PX_create_file(doc, owned, static_cast<int>(cols.size()), path.c_str(), pxfFileTypNonIndexDB) < 0) {
    std::cerr << "cannot create " << path << "\n";
    std::exit(1);
  }
  PX_set_tablename(doc, "tabella");
  if (!blobPath.empty()) {
    std::remove(blobPath.c_str());
    if (PX_set_blob_file(doc, blobPath.c_str()) < 0) {
      std::cerr << "cannot create " << blobPath << "\n";
      std::exit(1);
    }
  }
  int recsize = 0;
  for (const auto& c : cols) recsize += c.length;
  std::vector<char> data(static_cast<size_t>(recsize));
  for (const auto& r : rows) {
    std::fill(data.begin(), data.end(), '\0');
    int off = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
      const std::string& v = r[i];
      char* p = data.data() + off;
      if (!v.empty()) {
        switch (cols[i].type) {
          case pxfAlpha: PX_put_data_alpha(doc, p, cols[i].length, const_cast<char*>(v.c_str())); break;
          case pxfShort: PX_put_data_short(doc, p, cols[i].length, static_cast<short>(std::stoi(v))); break;
          case pxfLong: PX_put_data_long(doc, p, cols[i].length, std::stoi(v)); break;
          case pxfNumber:
          case pxfCurrency: PX_put_data_double(doc, p, cols[i].length, std::stod(v)); break;
          case pxfMemoBLOb:
            PX_put_data_blob(doc, p, cols[i].length, const_cast<char*>(v.data()), static_cast<int>(v.size()));
            break;
          case pxfLogical: PX_put_data_byte(doc, p, cols[i].length, v == "1" ? 1 : 0); break;
          case pxfDate: {
            int y = std::stoi(v.substr(0, 4)), m = std::stoi(v.substr(5, 2)), d = std::stoi(v.substr(8, 2));
            PX_put_data_long(doc, p, cols[i].length, static_cast<int>(PX_GregorianToSdn(y, m, d) - 1721425));
            break;
          }
        }
      }
      off += cols[i].length;
    }
    PX_put_record(doc, data.data());
  }
  PX_close(doc);
  PX_delete(doc);
}

void WriteParadoxTables(const std::string& dir) {
  // The telephone company's list: a hierarchy by level, texts with code page
  // 850 bytes, and enough rows to fill more than one data block.
  std::vector<std::vector<std::string>> dati = {
      {"01", "1", "Impianti", "", "Impianti telefonici", "", ""},
      {"0101", "2", "Impianti idrici", "", "Impianti idrici e sanitari", "", ""},
      {"010101", "3", "Tubazioni in acciaio", "", "Tubazioni in acciaio zincato", "", ""},
      {"01010101", "4", "Tubazione in rame", "", "Tubazione in rame \x85 saldare", "12.5", "M"},
      {"01010102", "4", "", "Tubo breve", "", "7", "N."},
      {"01010103", "4", "Lattoniere", "", "Opere da lattoniere", "0.75", "XX"},
  };
  for (int i = 0; i < 40; ++i)
    dati.push_back({"0201" + std::to_string(1000 + i), "4", "Voce " + std::to_string(i), "", "Voce estesa " + std::to_string(i),
                    std::to_string(i) + ".25", "M"});
  WriteParadox(dir + "/telecom.db",
               {{"CODICEPAD", pxfAlpha, 12}, {"LIVELLO", pxfShort, 2}, {"SUCCINTA", pxfAlpha, 40}, {"BREVE", pxfAlpha, 20},
                {"ESTESA", pxfAlpha, 80}, {"PREZZO", pxfNumber, 8}, {"UM", pxfAlpha, 4}},
               dati);
  WriteParadox(dir + "/unita.db",
               {{"CODICE", pxfAlpha, 4}, {"DESCR", pxfAlpha, 20}, {"DECIMALI", pxfLong, 4}, {"VALIDA", pxfDate, 4},
                {"ATTIVA", pxfLogical, 1}},
               {{"M", "Metro#lineare", "2", "2000-06-30", "1"}, {"N.", "N.", "0", "", "0"}, {"MQ", "m\xFD", "", "1999-12-31", ""}});
  // Memo texts: a short one kept in the record, long ones in the .mb file.
  std::string lungo;
  for (int i = 0; i < 30; ++i) lungo += "Testo lungo \x85 riga " + std::to_string(i) + ". ";
  WriteParadox(dir + "/memo.db", {{"CODICE", pxfAlpha, 6}, {"ESTESA", pxfMemoBLOb, 20}},
               {{"A1", "Breve"}, {"A2", lungo}, {"A3", ""}, {"A4", std::string(5000, 'z')}}, dir + "/memo.mb");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_table_fixtures <folder>\n";
    return 2;
  }
  PX_boot();
  WriteDbase(argv[1]);
  WriteParadoxTables(argv[1]);
  PX_shutdown();
  return 0;
}
