#include "Shared/core/xmltext.h"

#include "Shared/core/messaggi.h"
#include <charconv>
#include <cstring>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/realtext.h"
#include "Shared/core/dateserial.h"

namespace tarivox {

// --- Value texts -------------------------------------------------------------

std::string TestoXMLConCRLF(std::string_view S) {
  std::string r;
  r.reserve(S.size() + S.size() / 16);
  for (size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    if (c == '\r') {
      r += "\r\n";
      if (i + 1 < S.size() && S[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      r += "\r\n";
    } else {
      r += c;
    }
  }
  return r;
}

std::string IntToStrXML(int64_t N) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, N);
  return std::string(buf, r.ptr);
}

std::string FloatToStrXML(double X) { return RealToText(X); }

std::string DataXML(double D) {
  int y = 0, m = 0, d = 0;
  if (!SerialToDate(D, y, m, d)) {
    throw TarivoxError("Data non valida: " + RealToText(D) + " non corrisponde a nessun giorno dall'anno 1 al 9999.");
  }
  char buf[16];
  buf[0] = static_cast<char>('0' + d / 10);
  buf[1] = static_cast<char>('0' + d % 10);
  buf[2] = '/';
  buf[3] = static_cast<char>('0' + m / 10);
  buf[4] = static_cast<char>('0' + m % 10);
  buf[5] = '/';
  buf[6] = static_cast<char>('0' + y / 1000);
  buf[7] = static_cast<char>('0' + y / 100 % 10);
  buf[8] = static_cast<char>('0' + y / 10 % 10);
  buf[9] = static_cast<char>('0' + y % 10);
  return std::string(buf, 10);
}

std::string EscapeXML(std::string_view S) {
  // None of the entities contains a character that a later replacement
  // would touch, so one pass gives what the five replacements in turn give.
  // A NUL byte is a control byte like the others: it is dropped, and the
  // text after it is kept (a value is its bytes, NUL included).
  std::string r;
  r.reserve(S.size() + S.size() / 8);
  for (char c : S) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&apos;"; break;
      case '\t': case '\n': case '\r': r += c; break;
      default:
        // XML 1.0 has no way to write the other control bytes, not even as
        // references: a document holding one is read by no parser.
        if (static_cast<unsigned char>(c) >= 0x20) r += c;
    }
  }
  return r;
}

std::string UnescapeXML(std::string_view S) {
  // One left-to-right pass: no replacement yields a character that forms
  // another entity, so "&amp;lt;" gives "&lt;" as the replacements in turn do.
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&apos;", '\''}, {"&quot;", '"'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&amp;", '&'}};
  std::string r;
  r.reserve(S.size());
  size_t from = 0;
  for (size_t amp = S.find('&'); amp != std::string_view::npos; amp = S.find('&', from)) {
    r.append(S, from, amp - from);
    from = amp + 1;
    r += '&';
    for (const auto& e : kEntities) {
      if (S.compare(amp, e.entity.size(), e.entity) == 0) {
        r.back() = e.c;
        from = amp + e.entity.size();
        break;
      }
    }
  }
  r.append(S, from, std::string_view::npos);
  return r;
}

// --- Scanner -----------------------------------------------------------------

namespace {

[[noreturn]] void ErroreElemento(long posizione, std::string_view nome) {
  throw TarivoxError(TestoMessaggio(msg::ElementoXMLMalformato, {std::to_string(posizione), nome})).Proprio(mb::ICONERROR);
}

[[noreturn]] void ErroreAttributo(long posizione, std::string_view nome) {
  throw TarivoxError(TestoMessaggio(msg::AttributoXMLMalformato, {std::to_string(posizione), nome})).Proprio(mb::ICONERROR);
}

// 1-based character at position p; NUL outside the text.
char At(std::string_view t, long p) {
  return p >= 1 && p <= static_cast<long>(t.size()) ? t[static_cast<size_t>(p - 1)] : '\0';
}

// 1-based position of the first c at or after p; 0 when there is none.
long FindChar(std::string_view t, char c, long p) {
  if (p < 1) p = 1;
  if (p > static_cast<long>(t.size())) return 0;
  const void* f = std::memchr(t.data() + p - 1, c, t.size() - static_cast<size_t>(p - 1));
  return f ? static_cast<long>(static_cast<const char*>(f) - t.data()) + 1 : 0;
}

// 1-based position of the first s at or after p; 0 when there is none.
long FindText(std::string_view t, std::string_view s, long p) {
  if (p < 1) p = 1;
  if (p > static_cast<long>(t.size())) return 0;
  const size_t f = t.find(s, static_cast<size_t>(p - 1));
  return f == std::string_view::npos ? 0 : static_cast<long>(f) + 1;
}

bool MatchAt(std::string_view t, long p, std::string_view s) {
  return p >= 1 && static_cast<size_t>(p - 1) + s.size() <= t.size() &&
         t.compare(static_cast<size_t>(p - 1), s.size(), s) == 0;
}

// Length of the UTF-8 sequence a lead byte opens; 0 for a byte that cannot
// open one.
int SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC0 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF7) return 4;
  return 0;
}

// Unescaped, UTF-8 decoded and converted to Windows-1252. Sequences of one to
// three bytes are decoded as they stand; a well-formed four-byte sequence (a
// character beyond the code page in any case) becomes "?"; any other byte
// that does not open a complete sequence empties the whole value.
std::string ConvertiValore(std::string_view raw) {
  const std::string u = UnescapeXML(raw);
  std::string r;
  r.reserve(u.size());
  const size_t n = u.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(u[i]);
    const int len = SequenceLength(b);
    if (len == 0 || i + static_cast<size_t>(len) > n) return std::string();
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
      const unsigned char cb = static_cast<unsigned char>(u[i + static_cast<size_t>(k)]);
      if ((cb & 0xC0) != 0x80) return std::string();
      c = (c << 6) | (cb & 0x3F);
    }
    i += static_cast<size_t>(len);
    unsigned char out = '?';
    if (len == 4 || !UnicodeToCp1252(c, out)) out = '?';
    r += static_cast<char>(out);
  }
  return r;
}

bool ReadWhole64(std::string_view s, int64_t& v) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  if (first < last && *first == '+') {
    ++first;
    if (first < last && *first == '-') return false;
  }
  auto r = std::from_chars(first, last, v);
  return r.ec == std::errc() && r.ptr == last;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool TrovaElementoXML(std::string_view Nome, std::string_view Testo, long Da, long A, long& InizioElemento,
                      long& FineElemento, long& InizioAttributi, long& FineAttributi, long& InizioContenuto,
                      long& FineContenuto) {
  InizioElemento = FineElemento = InizioAttributi = FineAttributi = InizioContenuto = FineContenuto = 0;
  const long L = static_cast<long>(Nome.size());
  if (A < Da + L) return false;

  // Start tag: "<" + Nome followed by a blank, "/" or ">".
  long p = Da;
  bool found = false;
  while (p != 0 && p <= A) {
    p = FindChar(Testo, '<', p);
    if (p == 0) break;
    if (MatchAt(Testo, p + 1, Nome)) {
      const char after = At(Testo, p + 1 + L);
      if (after == ' ' || after == '/' || after == '>') {
        found = true;
        break;
      }
    }
    ++p;
  }
  if (!found || p > A) return false;

  const long q = p + 1 + L;
  const long c = FindChar(Testo, '>', q);
  if (q > A || c > A) ErroreElemento(A, Nome);
  if (c == 0) ErroreElemento(q + 1, Nome);
  if (const long lt = FindChar(Testo, '<', q); lt != 0 && lt < c) ErroreElemento(lt, Nome);

  long fine = 0, fineAttributi = 0, e = 0;
  if (At(Testo, c - 1) == '/') {
    fine = c;
    fineAttributi = c - 2;
    e = c;  // content end c - 1: empty
  } else {
    std::string endTag = "</";
    endTag += Nome;
    e = c;
    bool closed = false;
    while (e != 0 && e <= A) {
      e = FindText(Testo, endTag, e);
      if (e == 0) break;
      const char after = At(Testo, e + 2 + L);
      if (after == ' ' || after == '>') {
        closed = true;
        break;
      }
      e += L + 1;
    }
    if (!closed || e > A) ErroreElemento(c, Nome);
    fine = FindChar(Testo, '>', e);
    if (fine == 0) ErroreElemento(e + L + 2, Nome);
    if (fine > A) ErroreElemento(A + L + 2, Nome);
    if (const long lt = FindChar(Testo, '<', e + 1); lt != 0 && lt < fine) ErroreElemento(lt, Nome);
    fineAttributi = c - 1;
  }

  InizioElemento = p;
  FineElemento = fine;
  InizioAttributi = q;
  FineAttributi = fineAttributi;
  InizioContenuto = c + 1;
  FineContenuto = e - 1;
  if (InizioAttributi >= FineAttributi) InizioAttributi = FineAttributi = 0;
  if (InizioContenuto > FineContenuto) InizioContenuto = FineContenuto = 0;
  return true;
}

bool TestoElementoXML(std::string_view Nome, std::string_view Testo, long Da, long A, long& InizioElemento,
                      long& FineElemento, std::string& Valore) {
  long ia = 0, fa = 0, ic = 0, fc = 0;
  TrovaElementoXML(Nome, Testo, Da, A, InizioElemento, FineElemento, ia, fa, ic, fc);
  if (ic == 0) return false;
  Valore = ConvertiValore(Testo.substr(static_cast<size_t>(ic - 1), static_cast<size_t>(fc - ic + 1)));
  return true;
}

void LeggiElementoXML(std::string_view Nome, std::string_view Testo, std::string_view Default, long Da, long A,
                      long& InizioElemento, long& FineElemento, std::string& Valore) {
  Valore = Default;
  TestoElementoXML(Nome, Testo, Da, A, InizioElemento, FineElemento, Valore);
}

bool ValoreAttributoXML(std::string_view Nome, std::string_view Testo, long Da, long A, std::string& Valore) {
  Valore.clear();
  const long L = static_cast<long>(Nome.size());
  if (Da + L > A) return false;

  // The name must follow a blank and lie outside quoted values: the quotes
  // from Da up to it come in pairs, each kind counted on its own.
  long p = Da;
  long counted = Da;  // quotes counted in [Da, counted)
  long singles = 0, doubles = 0;
  bool found = false;
  while (p != 0 && p <= A) {
    const long b = FindChar(Testo, ' ', p);
    if (b == 0) break;
    p = b + 1;
    if (!MatchAt(Testo, p, Nome)) continue;
    for (; counted < p; ++counted) {
      const char ch = At(Testo, counted);
      singles += ch == '\'';
      doubles += ch == '"';
    }
    const char after = At(Testo, p + L);
    if (singles % 2 == 0 && doubles % 2 == 0 && (after == ' ' || after == '=')) {
      found = true;
      break;
    }
  }
  if (!found || p > A) return false;

  long i = p + L;
  while (At(Testo, i) == ' ') ++i;
  if (At(Testo, i) != '=') ErroreAttributo(i - 1, Nome);
  ++i;
  while (At(Testo, i) == ' ') ++i;
  const char quote = At(Testo, i);
  if (quote != '"' && quote != '\'') ErroreAttributo(i - 1, Nome);
  if (i > A) ErroreAttributo(p, Nome);
  const long close = FindChar(Testo, quote, i + 1);
  if (close == 0 || close > A) ErroreAttributo(i, Nome);
  Valore = ConvertiValore(Testo.substr(static_cast<size_t>(i), static_cast<size_t>(close - i - 1)));
  return true;
}

void LeggiAttributoXML(std::string_view Nome, std::string_view Testo, std::string_view Default, long Da, long A,
                       std::string& Valore) {
  if (!ValoreAttributoXML(Nome, Testo, Da, A, Valore)) Valore = Default;
}

bool LeggiAttributoXMLBool(std::string_view Nome, std::string_view Testo, bool Default, long Da, long A) {
  std::string v;
  if (!ValoreAttributoXML(Nome, Testo, Da, A, v)) return Default;
  long double number = 0;
  if (TextToReal(v, number)) return number != 0;
  if (EqualsIgnoringAsciiCase(v, "true")) return true;
  if (EqualsIgnoringAsciiCase(v, "false")) return false;
  throw TarivoxError(TestoMessaggio(msg::AttributoNonBooleano, {v, Nome})).Proprio(mb::ICONERROR);
}

int64_t LeggiAttributoXMLInt64(std::string_view Nome, std::string_view Testo, int64_t Default, long Da, long A) {
  std::string v;
  if (!ValoreAttributoXML(Nome, Testo, Da, A, v)) return Default;
  int64_t n = 0;
  if (ReadWhole64(v, n)) return n;
  throw TarivoxError(TestoMessaggio(msg::AttributoNonIntero, {v, Nome})).Proprio(mb::ICONERROR);
}

}  // namespace tarivox
