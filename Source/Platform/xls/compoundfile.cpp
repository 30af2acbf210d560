#include "Platform/xls/compoundfile.h"

#include <algorithm>
#include <cstdint>

#include "Platform/xls/xlsinternal.h"

namespace tarivox::xls {

using detail::Damaged;
using detail::U16;
using detail::U32;

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kHeaderSize = 512;
constexpr size_t kDirEntrySize = 128;

struct DirEntry {
  std::u16string name;
  uint8_t type = 0;  // 1 storage, 2 stream, 5 root
  uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  uint32_t start = 0;
  uint64_t size = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  void Load() {
    const auto* h = reinterpret_cast<const unsigned char*>(file_.data());
    if (file_.size() < kHeaderSize) Damaged("intestazione del file composto incompleta");
    if (U16(h + 0x1C) != 0xFFFE) Damaged("ordine dei byte del file composto non valido");
    unsigned shift = U16(h + 0x1E);
    unsigned miniShift = U16(h + 0x20);
    if (shift != 9 && shift != 12) Damaged("dimensione dei settori non valida");
    if (miniShift >= shift || miniShift < 2) Damaged("dimensione dei mini-settori non valida");
    sectorSize_ = size_t(1) << shift;
    miniSectorSize_ = size_t(1) << miniShift;
    // Sectors are counted from the one after the header; a version 4 file
    // pads its header to a whole 4096-byte sector.
    sectorCount_ = file_.size() > sectorSize_ ? (file_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_ : 0;
    miniCutoff_ = U32(h + 0x38);
    uint32_t firstDir = U32(h + 0x30);
    uint32_t fatSectors = U32(h + 0x2C);
    uint32_t firstMiniFat = U32(h + 0x3C);
    uint32_t firstDifat = U32(h + 0x44);
    uint32_t difatSectors = U32(h + 0x48);

    // The FAT's own sectors are listed by the DIFAT: 109 entries in the
    // header, then a chain of DIFAT sectors, each ending with the next one.
    if (fatSectors > sectorCount_) Damaged("numero di settori della FAT non valido");
    std::vector<uint32_t> fatList;
    fatList.reserve(fatSectors);
    for (size_t i = 0; i < 109 && fatList.size() < fatSectors; ++i) fatList.push_back(U32(h + 0x4C + 4 * i));
    uint32_t difat = firstDifat;
    size_t perDifat = sectorSize_ / 4 - 1;
    for (uint32_t n = 0; fatList.size() < fatSectors; ++n) {
      if (n >= difatSectors || n > sectorCount_ || difat >= sectorCount_) Damaged("catena della DIFAT non valida");
      const unsigned char* s = Sector(difat);
      for (size_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i) fatList.push_back(U32(s + 4 * i));
      difat = U32(s + 4 * perDifat);
    }
    fat_.reserve(fatList.size() * (sectorSize_ / 4));
    for (uint32_t fs : fatList) {
      if (fs >= sectorCount_) Damaged("settore della FAT oltre la fine del file (file troncato)");
      const unsigned char* s = Sector(fs);
      for (size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(U32(s + 4 * i));
    }

    std::string dir = Chain(firstDir, fat_, false, 0, false);
    for (size_t off = 0; off + kDirEntrySize <= dir.size(); off += kDirEntrySize) {
      const auto* e = reinterpret_cast<const unsigned char*>(dir.data() + off);
      DirEntry d;
      unsigned nameBytes = U16(e + 0x40);
      if (nameBytes > 64) nameBytes = 64;
      for (unsigned i = 0; i + 1 < nameBytes; i += 2) {
        char16_t c = char16_t(U16(e + i));
        if (c == 0) break;
        d.name.push_back(c);
      }
      d.type = e[0x42];
      d.left = U32(e + 0x44);
      d.right = U32(e + 0x48);
      d.child = U32(e + 0x4C);
      d.start = U32(e + 0x74);
      d.size = U32(e + 0x78);
      // The high half of the size counts only in version 4 files; version 3
      // writers may leave garbage there.
      if (sectorSize_ == 4096) d.size |= uint64_t(U32(e + 0x7C)) << 32;
      dir_.push_back(std::move(d));
    }
    if (dir_.empty() || dir_[0].type != 5) Damaged("voce radice della directory mancante");

    const DirEntry& root = dir_[0];
    if (root.size > 0) {
      miniStream_ = Chain(root.start, fat_, false, root.size, true);
      std::string mf = firstMiniFat < sectorCount_ ? Chain(firstMiniFat, fat_, false, 0, false) : std::string();
      miniFat_.reserve(mf.size() / 4);
      for (size_t i = 0; i + 4 <= mf.size(); i += 4)
        miniFat_.push_back(U32(reinterpret_cast<const unsigned char*>(mf.data() + i)));
    }
  }

  // Finds a direct child of the root by name (ASCII case ignored).
  const DirEntry* FindTopLevel(const std::string& name) const {
    std::vector<uint32_t> stack;
    std::vector<bool> seen(dir_.size(), false);
    if (dir_[0].child != kNoStream) stack.push_back(dir_[0].child);
    while (!stack.empty()) {
      uint32_t i = stack.back();
      stack.pop_back();
      if (i >= dir_.size() || seen[i]) continue;  // a sibling tree that loops is cut here
      seen[i] = true;
      const DirEntry& d = dir_[i];
      if (d.type == 2 && SameName(d.name, name)) return &d;
      if (d.left != kNoStream) stack.push_back(d.left);
      if (d.right != kNoStream) stack.push_back(d.right);
    }
    return nullptr;
  }

  std::string StreamBytes(const DirEntry& d) {
    if (d.size == 0) return {};
    if (d.size < miniCutoff_) {
      if (d.size > miniStream_.size()) Damaged("flusso nel mini-stream oltre la sua fine");
      return Chain(d.start, miniFat_, true, d.size, true);
    }
    return Chain(d.start, fat_, false, d.size, true);
  }

 private:
  static bool SameName(const std::u16string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char16_t x = a[i];
      char y = b[i];
      if (x >= 'a' && x <= 'z') x = char16_t(x - 32);
      if (y >= 'a' && y <= 'z') y = char(y - 32);
      if (x != char16_t(static_cast<unsigned char>(y))) return false;
    }
    return true;
  }

  const unsigned char* Sector(uint32_t s) const {
    size_t off = (size_t(s) + 1) * sectorSize_;
    if (off + sectorSize_ > file_.size()) Damaged("settore oltre la fine del file (file troncato)");
    return reinterpret_cast<const unsigned char*>(file_.data()) + off;
  }

  // Follows a chain of (mini-)sectors. With exact, the chain must hold at
  // least size bytes and the result is cut to size; without it the whole
  // chain is read. Every step is checked, and a chain longer than there are
  // sectors to visit (a loop) is refused: a FAT can list far more sectors
  // than the file holds, so its length alone would let a loop grow the
  // result to many times the size of the file.
  std::string Chain(uint32_t start, const std::vector<uint32_t>& table, bool mini, uint64_t size, bool exact) {
    std::string out;
    size_t unit = mini ? miniSectorSize_ : sectorSize_;
    uint64_t want = exact ? size : UINT64_MAX;
    if (exact && size > file_.size()) Damaged("dimensione di un flusso maggiore del file");
    const size_t sectors = mini ? (miniStream_.size() + miniSectorSize_ - 1) / miniSectorSize_ : sectorCount_;
    const size_t maxSteps = std::min(table.size(), sectors);
    uint32_t s = start;
    size_t steps = 0;
    while (out.size() < want) {
      if (s == kEndOfChain || s == kFreeSect) {
        if (exact) Damaged("catena di settori più corta del flusso");
        break;
      }
      if (s >= table.size()) Damaged("catena di settori con un indice fuori intervallo");
      if (++steps > maxSteps) Damaged("catena di settori circolare");
      size_t take = unit;
      if (exact && want - out.size() < take) take = size_t(want - out.size());
      if (mini) {
        size_t off = size_t(s) * miniSectorSize_;
        if (off + take > miniStream_.size()) Damaged("mini-settore oltre la fine del mini-stream");
        out.append(miniStream_, off, take);
      } else {
        size_t off = (size_t(s) + 1) * sectorSize_;
        if (off + take > file_.size()) Damaged("settore oltre la fine del file (file troncato)");
        out.append(file_.data() + off, take);
      }
      s = table[s];
    }
    return out;
  }

  std::string_view file_;
  size_t sectorSize_ = 512, miniSectorSize_ = 64, sectorCount_ = 0;
  uint32_t miniCutoff_ = 4096;
  std::vector<uint32_t> fat_, miniFat_;
  std::vector<DirEntry> dir_;
  std::string miniStream_;
};

}  // namespace

bool IsCompoundFile(std::string_view bytes) {
  return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, reinterpret_cast<const unsigned char*>(bytes.data()));
}

bool ReadCompoundStream(std::string_view file, const std::vector<std::string>& names, std::string& stream) {
  if (!IsCompoundFile(file)) Damaged("firma del file composto mancante");
  Reader r(file);
  r.Load();
  for (const std::string& n : names) {
    if (const DirEntry* d = r.FindTopLevel(n)) {
      stream = r.StreamBytes(*d);
      return true;
    }
  }
  return false;
}

}  // namespace tarivox::xls
