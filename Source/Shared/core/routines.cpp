/*
 * General helpers for the converters: replaceable cursor hooks, a task-modal message box,
 * replacing, splitting, joining and padding text, parsing numbers and dates that read a failure as
 * zero, code-page conversion, counting, and CRC-32 checksums. The only state shared across threads
 * is the cursor hook pair, guarded by a mutex: SetCursorHooks swaps it, and the two cursor calls
 * copy a hook under the lock and run it after the lock is released. LeggiRigaCampi keeps
 * per-thread buffers between lines. Everything else works only on its arguments.
 */
#include "Shared/core/routines.h"

#include <array>
#include <charconv>
#include <mutex>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/processformats.h"
#include "Shared/controls/realtext.h"
#include "Shared/core/dateserial.h"
#include "Shared/core/lettura.h"

namespace tarivox {

// --- Cursor and message box -------------------------------------------------

namespace {
std::mutex g_cursorMutex;
CursorHooks g_cursorHooks;

// Returns a copy, so the hook runs after the lock is released; a hook that calls SetCursorHooks
// therefore cannot deadlock.
std::function<void()> CursorHook(std::function<void()> CursorHooks::*which) {
  std::lock_guard<std::mutex> lock(g_cursorMutex);
  return g_cursorHooks.*which;
}
}  // namespace

CursorHooks SetCursorHooks(CursorHooks hooks) {
  std::lock_guard<std::mutex> lock(g_cursorMutex);
  // Hands back the previous hooks, so a caller can put them back when it is done.
  CursorHooks old = std::move(g_cursorHooks);
  g_cursorHooks = std::move(hooks);
  return old;
}

void CursoreAttesa() {
  // An unset hook is an empty std::function and makes the call a no-op.
  if (auto hook = CursorHook(&CursorHooks::attesa)) hook();
}

void RipristinaCursore() {
  if (auto hook = CursorHook(&CursorHooks::ripristina)) hook();
}

int MostraMessaggio(const std::string& Testo, const std::string& Titolo, uint16_t Flags) {
  // Task-modal is always added to whatever flags the caller passes.
  return ShowMessage(Testo, Titolo, Flags | mb::TASKMODAL);
}

// --- Replacing, splitting and joining ---------------------------------------

void SostituisciTutto(std::string_view Cerca, std::string_view Nuovo, std::string& S) {
  // An empty search text would match at every position, so S is returned unchanged.
  if (Cerca.empty()) return;
  // The view stays valid because S is not touched until the final move.
  const std::string_view searched = S;
  size_t found = searched.find(Cerca);
  if (found == std::string_view::npos) return;
  std::string out;
  // Reserves a quarter more only when the replacement is longer than the search text.
  out.reserve(S.size() + (Nuovo.size() > Cerca.size() ? S.size() / 4 : 0));
  size_t from = 0;
  // Matches are found left to right without overlap: "aaa" with "aa" replaced by "b" gives "ba".
  while (found != std::string_view::npos) {
    out.append(S, from, found - from);
    out.append(Nuovo);
    from = found + Cerca.size();
    found = searched.find(Cerca, from);
  }
  out.append(S, from, std::string::npos);
  S = std::move(out);
}

void SostituisciFinchePresente(std::string_view Cerca, std::string_view Nuovo, std::string& S) {
  // Each further round needs the one before to have shortened S, so there
  // are at most as many rounds as S has bytes.
  for (size_t prima = S.size() + 1; S.size() < prima && S.find(Cerca) != std::string::npos;) {
    prima = S.size();
    SostituisciTutto(Cerca, Nuovo, S);
  }
}

// Da is 1-based and Quanti is clipped to the end: "abcdef" with Da 2, Quanti 3 and Nuovo "X" gives
// "aXef". Da below 1 inserts at the front without deleting, and Da past the end appends.
std::string SostituisciParte(std::string_view S, int Da, int Quanti, std::string_view Nuovo) {
  std::string r(S);
  const long len = static_cast<long>(r.size());
  if (Da >= 1 && Da <= len && Quanti > 0) {
    r.erase(static_cast<size_t>(Da - 1), static_cast<size_t>(std::min<long>(Quanti, len - Da + 1)));
  }
  long at = Da < 1 ? 1 : Da;
  if (at > static_cast<long>(r.size()) + 1) at = static_cast<long>(r.size()) + 1;
  r.insert(static_cast<size_t>(at - 1), Nuovo);
  return r;
}

std::string TogliSpazi(std::string_view S) {
  std::string r;
  r.reserve(S.size());
  for (char c : S) {
    // Only the space character is dropped; tabs and other blanks stay.
    if (c != ' ') r += c;
  }
  return r;
}

// Appends to Lista without clearing it; "a,,b" with "," adds "a", "", "b", and an empty S adds one
// empty element.
void DividiStringa(std::string_view S, std::string_view Sep, std::vector<std::string>& Lista) {
  if (Sep.empty()) {
    Lista.emplace_back(S);
    return;
  }
  size_t from = 0;
  for (size_t at = S.find(Sep); at != std::string_view::npos; at = S.find(Sep, from)) {
    Lista.emplace_back(S.substr(from, at - from));
    from = at + Sep.size();
  }
  Lista.emplace_back(S.substr(from));
}

std::string UnisciLista(const std::vector<std::string>& Lista, std::string_view Sep) {
  // An empty list throws; UnisciListaAncheVuota returns "" for it instead.
  if (Lista.empty()) throw TarivoxError("Indice di lista fuori dai limiti (0)");
  return UnisciListaAncheVuota(Lista, Sep);
}

std::string UnisciListaAncheVuota(const std::vector<std::string>& Lista, std::string_view Sep) {
  std::string r;
  for (size_t i = 0; i < Lista.size(); ++i) {
    if (i > 0) r += Sep;
    r += Lista[i];
  }
  return r;
}

// N is 0-based, and a field counts only when a separator closes it: in "a;b;c", N 1 gives "b" but
// N 2 gives "", because nothing follows "c".
std::string EstraiCampo(std::string_view S, int N, std::string_view Sep) {
  if (N < 0 || Sep.empty()) return std::string();
  size_t from = 0;
  for (int i = 0; i < N; ++i) {
    const size_t at = S.find(Sep, from);
    if (at == std::string_view::npos) return std::string();
    from = at + Sep.size();
  }
  const size_t at = S.find(Sep, from);
  if (at == std::string_view::npos) return std::string();
  return std::string(S.substr(from, at - from));
}

void LeggiRigaCampi(TextFileReader& F, char Sep, std::vector<std::string>& Campi) {
  // The line and the fields keep their buffers from one line to the next:
  // a long list is read without an allocation per field.
  thread_local std::string line;
  thread_local std::vector<std::string_view> viste;
  LeggiRigaCampi(F, Sep, line, viste);
  // Resizing instead of clearing lets each string reuse its capacity from the previous line.
  Campi.resize(viste.size());
  for (size_t i = 0; i < viste.size(); ++i) Campi[i].assign(viste[i]);
}

// The views point into Riga and become invalid when Riga changes, including on the next call; a
// line with n separators gives n+1 fields, and an empty line gives one empty field.
void LeggiRigaCampi(TextFileReader& F, char Sep, std::string& Riga, std::vector<std::string_view>& Campi) {
  Campi.clear();
  F.ReadLine(Riga);
  const std::string_view riga(Riga);
  size_t from = 0;
  for (;;) {
    const size_t at = riga.find(Sep, from);
    if (at == std::string_view::npos) {
      Campi.push_back(riga.substr(from));
      return;
    }
    Campi.push_back(riga.substr(from, at - from));
    from = at + 1;
  }
}

// --- Padding -----------------------------------------------------------------

std::string AllineaDestra(std::string_view S, int Larghezza, char Riempi) {
  if (Larghezza <= 0) return std::string();
  const size_t width = static_cast<size_t>(Larghezza);
  // A longer S keeps only its rightmost characters: "12345" at width 3 gives "345", and "7" filled
  // with '0' gives "007".
  if (S.size() >= width) return std::string(S.substr(S.size() - width));
  std::string r(width - S.size(), Riempi);
  r += S;
  return r;
}

// --- Conversions and tests ---------------------------------------------------

long double StrToFloatZero(std::string_view S) {
  long double v = 0;
  // A text that cannot be read gives 0, which cannot be told apart from a written "0".
  return TextToReal(S, v) ? v : 0.0L;
}

int32_t StrToIntZero(std::string_view S) {
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  const char* first = S.data() + i;
  const char* last = S.data() + S.size();
  if (first < last && *first == '+') {
    ++first;
    // from_chars would accept the "-" left after the skipped "+", so "+-5" is refused here.
    if (first < last && *first == '-') return 0;
  }
  int32_t v = 0;
  auto r = std::from_chars(first, last, v);
  // Overflow, trailing text or no digits all give 0.
  if (r.ec != std::errc() || r.ptr != last) return 0;
  return v;
}

double StrToDateZero(std::string_view S) {
  int numbers[3] = {0, 0, 0};
  size_t yearDigits = 0;
  int count = 0;
  size_t i = 0;
  const size_t n = S.size();
  for (;;) {
    while (i < n && S[i] == ' ') ++i;
    const size_t start = i;
    int v = 0;
    while (i < n && IsCifra(S[i]) && i - start < 4) v = v * 10 + (S[i++] - '0');
    if (i == start) return 0;
    // Ends up holding the digit count of the last number only, so a year written "0024" keeps its
    // 4 digits and is not windowed.
    yearDigits = i - start;
    numbers[count++] = v;
    while (i < n && S[i] == ' ') ++i;
    if (i == n || count == 3) break;
    if (S[i] != formats::DateSeparator) return 0;
    ++i;
  }
  // A single number, or text left after the third number, is rejected.
  if (i != n || count < 2) return 0;

  const int currentYear = CurrentYear();
  int day = numbers[0], month = numbers[1], year = currentYear;
  if (count == 3) {
    year = numbers[2];
    // With base B = current year minus the window, a two-digit year yy becomes B's century plus
    // yy, plus 100 more when that lands below B.
    if (year <= 99 && yearDigits <= 2) {
      const int centuryBase = currentYear - formats::TwoDigitYearCenturyWindow;
      year += centuryBase / 100 * 100;
      if (year < centuryBase) year += 100;
    }
  }
  double serial = 0;
  // Also 0 when DateToSerial refuses the day, month and year.
  return DateToSerial(year, month, day, serial) ? serial : 0;
}

bool IsNumero(std::string_view S) {
  std::string t(S);
  for (char& c : t) {
    // Commas become points, so "3,5" counts as a number; the accepted forms are otherwise those of
    // TextToReal.
    if (c == ',') c = '.';
  }
  long double v = 0;
  return TextToReal(t, v);
}

bool IsCifra(char C) { return C >= '0' && C <= '9'; }

bool IsLettera(std::string_view V) {
  // Exactly one ASCII letter; accented Windows-1252 letters do not count.
  return V.size() == 1 && ((V[0] >= 'A' && V[0] <= 'Z') || (V[0] >= 'a' && V[0] <= 'z'));
}

bool SenzaMinuscole(std::string_view S) {
  for (char c : S) {
    // Only ASCII a to z count as lower case; an empty text returns true.
    if (c >= 'a' && c <= 'z') return false;
  }
  return true;
}

double MinoreFloat(double A, double B) { return A < B ? A : B; }

int MaggioreIntero(int A, int B) { return A > B ? A : B; }

// Converts between Windows-1252 and the OEM code page 850, in both directions.
std::string ConvertiInOem(std::string_view S) { return Cp1252ToCp850(S); }

std::string ConvertiDaOem(std::string_view S) { return Cp850ToCp1252(S); }

// --- Counting ----------------------------------------------------------------

int ContaCarattere(char C, std::string_view S) {
  int n = 0;
  for (char c : S) n += c == C;
  return n;
}

int ContaOccorrenze(std::string_view Sub, std::string_view S) {
  if (Sub.empty() || S.size() < Sub.size()) return 0;
  int n = 0;
  // Counts matches without overlap: "aa" occurs twice in "aaaa", not three times.
  for (size_t at = S.find(Sub); at != std::string_view::npos; at = S.find(Sub, at + Sub.size())) ++n;
  return n;
}

// --- CRC ---------------------------------------------------------------------

namespace {

// Builds the standard reflected CRC-32 table at compile time, one entry per byte value.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t CrcUpdate(uint32_t crc, unsigned char b) { return kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8); }

}  // namespace

uint32_t Crc32(const void* P, long N) {
  // Empty input gives 0, the same value that complementing the start value would give.
  if (N < 1) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(P);
  uint32_t crc = 0xFFFFFFFFu;
  for (long i = 0; i < N; ++i) crc = CrcUpdate(crc, p[i]);
  return ~crc;
}

uint32_t CrcStringa(std::string_view S, bool Minuscolo, bool SenzaSpazi) {
  uint32_t crc = 0xFFFFFFFFu;
  bool any = false;
  for (char ch : S) {
    unsigned char b = static_cast<unsigned char>(ch);
    // Spaces and tabs are skipped before lower-casing, so they never enter the checksum.
    if (SenzaSpazi && (b == ' ' || b == '\t')) continue;
    // The code page's own lower case, fixed: a checksum never depends on the locale.
    if (Minuscolo) b = static_cast<unsigned char>(MinuscolaCp1252(static_cast<char>(b)));
    crc = CrcUpdate(crc, b);
    any = true;
  }
  // An input that is empty or skipped entirely gives 0, matching Crc32 on no bytes.
  return any ? ~crc : 0;
}

// Case and spacing do not count: "Ab C" and "abc" give the same checksum.
uint32_t CrcTestoNormalizzato(std::string_view S) { return CrcStringa(S, true, true); }

}  // namespace tarivox
