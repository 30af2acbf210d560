/*
 * Turns rich-text bytes into the content of a QTextDocument in one forward pass. Lettore keeps a
 * stack of group states, pushed at "{" and popped at "}"; control words change the top state, and
 * plain characters gather in a text buffer until a format change, group boundary or paragraph
 * break writes them through the cursor with the current character format. Font and colour tables
 * fill their own lists while their group is open, and later font and colour indexes are looked up
 * in them. Paragraph alignment and spacing sit outside the stack and are applied at each paragraph
 * break and at the end.
 */
#include "Shared/core/shell/rtfreader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "Platform/codepage.h"

namespace tarivox {

namespace {

// Value 0–15 of one hex digit, -1 for any other character; "\'e9" gives 14*16+9 = 233.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Formatting of one brace group; copied at "{", so a change made inside a group is undone at its
// "}".
struct Stato {
  bool grassetto = false, corsivo = false, sottolineato = false;
  int mezziPunti = 24;  // \fs counts half points
  int font = -1;
  int colore = 0;
  Qt::Alignment allineamento = Qt::AlignLeft;
  bool salta = false;  // inside a destination that is not shown
  int uc = 1;          // characters that stand in for a \u character
  enum class Tabella { Nessuna, Font, Colori } tabella = Tabella::Nessuna;
};

// Used once per load; it holds the rtf string by reference, so the string must outlive it.
class Lettore {
 public:
  Lettore(const std::string& rtf, QTextDocument* doc) : rtf_(rtf), doc_(doc), cursore_(doc) {}

  void Leggi() {
    doc_->clear();
    cursore_ = QTextCursor(doc_);
    // The outer state is pushed first and never popped (see the size check at "}"), so S() always
    // has a state, even after a stray "}".
    pila_.push_back(Stato{});
    while (pos_ < rtf_.size()) {
      const char c = rtf_[pos_];
      if (c == '{') {
        ++pos_;
        // Pending text is written before the push so it keeps the format of the enclosing group.
        Svuota();
        // A group inherits the state of the one around it, font and colour
        // tables included (their entries are groups of their own).
        pila_.push_back(pila_.back());
        continue;
      }
      if (c == '}') {
        ++pos_;
        Svuota();
        // Stores a font entry whose name ended at its group's "}" without a ";".
        ChiudiFont();
        if (pila_.size() > 1) pila_.pop_back();
        continue;
      }
      if (c == '\\') {
        ++pos_;
        ControlWord();
        continue;
      }
      ++pos_;
      // Raw line breaks in RTF are not text; paragraphs come from \par or an escaped line break.
      if (c == '\r' || c == '\n') continue;
      Carattere(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    Svuota();
    // The last paragraph has no \par after it, so it gets its format here.
    cursore_.setBlockFormat(FormatoParagrafo());
  }

 private:
  Stato& S() { return pila_.back(); }

  void Carattere(char32_t u) {
    if (S().salta) return;
    if (S().tabella == Stato::Tabella::Font) {
      if (u == U';') ChiudiFont();
      else nomeFont_ += QString::fromUcs4(&u, 1);
      return;
    }
    if (S().tabella == Stato::Tabella::Colori) {
      if (u == U';') {
        // An entry without colour words, such as the empty first entry before ";", is kept as an
        // invalid QColor so later indexes stay aligned; text using it keeps the default colour.
        colori_.push_back(coloreDefinito_ ? QColor(rosso_, verde_, blu_) : QColor());
        rosso_ = verde_ = blu_ = 0;
        coloreDefinito_ = false;
      }
      return;
    }
    if (daSaltare_ > 0) {
      --daSaltare_;
      return;
    }
    daSaltare_ = 0;
    testo_ += QString::fromUcs4(&u, 1);
  }

  // Saves the trimmed name under the current index, growing the list as needed; a blank name is
  // not stored. The index is kept while the table is still open.
  void ChiudiFont() {
    if (fontCorrente_ >= 0 && !nomeFont_.trimmed().isEmpty()) {
      if (static_cast<int>(fonts_.size()) <= fontCorrente_) fonts_.resize(fontCorrente_ + 1);
      fonts_[fontCorrente_] = nomeFont_.trimmed();
    }
    nomeFont_.clear();
    if (S().tabella != Stato::Tabella::Font) fontCorrente_ = -1;
  }

  QTextCharFormat FormatoCarattere() {
    QTextCharFormat f;
    f.setFontWeight(S().grassetto ? QFont::Bold : QFont::Normal);
    f.setFontItalic(S().corsivo);
    f.setFontUnderline(S().sottolineato);
    // \fs24 gives 12 points; zero or a negative size falls back to 12.
    f.setFontPointSize(S().mezziPunti > 0 ? S().mezziPunti / 2.0 : 12.0);
    // An index out of range or naming a blank entry leaves the default family.
    if (S().font >= 0 && S().font < static_cast<int>(fonts_.size()) && !fonts_[S().font].isEmpty())
      f.setFontFamilies({fonts_[S().font]});
    // Index 0 and invalid entries leave the default text colour.
    if (S().colore > 0 && S().colore < static_cast<int>(colori_.size()) && colori_[S().colore].isValid())
      f.setForeground(colori_[S().colore]);
    return f;
  }

  QTextBlockFormat FormatoParagrafo() {
    QTextBlockFormat f;
    f.setAlignment(allineamentoParagrafo_);
    // Spacing comes in twips: 15 of them make a pixel at 96 dots per inch.
    f.setTopMargin(spazioSopra_ / 15.0);
    f.setBottomMargin(spazioSotto_ / 15.0);
    return f;
  }

  // Text gathered under one character format goes into the document at once.
  void Svuota() {
    if (testo_.isEmpty()) return;
    cursore_.insertText(testo_, FormatoCarattere());
    testo_.clear();
  }

  // The ending block takes the alignment and spacing in force at \par before the split; the new
  // block starts with the same.
  void Paragrafo() {
    Svuota();
    cursore_.setBlockFormat(FormatoParagrafo());
    cursore_.insertBlock(FormatoParagrafo(), FormatoCarattere());
  }

  void ControlWord() {
    // A backslash at the very end of the input is ignored.
    if (pos_ >= rtf_.size()) return;
    const char c = rtf_[pos_];
    const bool lettera = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!lettera) {
      ++pos_;
      switch (c) {
        case '\\': case '{': case '}': Carattere(static_cast<unsigned char>(c)); break;
        case '~': Carattere(0xA0); break;
        case '_': Carattere(0x2011); break;
        case '-': break;  // optional hyphen
        // Marks the rest of the group as skipped, whatever word follows.
        case '*': S().salta = true; break;
        case '\'': {
          const int alta = pos_ < rtf_.size() ? Hex(rtf_[pos_]) : -1;
          const int bassa = pos_ + 1 < rtf_.size() ? Hex(rtf_[pos_ + 1]) : -1;
          // An incomplete escape drops only the backslash and quote; the following characters are
          // read as text.
          if (alta >= 0 && bassa >= 0) {
            pos_ += 2;
            Carattere(Cp1252ToUnicode(static_cast<unsigned char>(alta * 16 + bassa)));
          }
          break;
        }
        case '\r': case '\n': if (!S().salta) Paragrafo(); break;
        default: break;
      }
      return;
    }
    // Letters, an optional "-" and digits: "\fs-20 " gives word "fs" and parameter -20.
    std::size_t inizio = pos_;
    while (pos_ < rtf_.size() && ((rtf_[pos_] >= 'a' && rtf_[pos_] <= 'z') || (rtf_[pos_] >= 'A' && rtf_[pos_] <= 'Z')))
      ++pos_;
    const std::string parola = rtf_.substr(inizio, pos_ - inizio);
    bool haParametro = false;
    long parametro = 0;
    bool negativo = false;
    if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
      negativo = true;
      ++pos_;
    }
    while (pos_ < rtf_.size() && rtf_[pos_] >= '0' && rtf_[pos_] <= '9') {
      haParametro = true;
      // Digits past the limit are consumed but ignored, so the parameter cannot overflow.
      if (parametro < 100000000) parametro = parametro * 10 + (rtf_[pos_] - '0');
      ++pos_;
    }
    if (negativo) parametro = -parametro;
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;  // the blank that ends a control word
    Applica(parola, haParametro, parametro);
  }

  // The order of tests matters: hidden destinations first, then table starts, then the tables
  // swallow every other word, then skipped groups ignore the rest.
  void Applica(const std::string& w, bool haP, long p) {
    // Destinations whose text is not shown.
    static const char* const kNascosti[] = {"info",   "stylesheet", "pict",    "header",  "footer",  "headerl",
                                            "headerr", "headerf",   "footerl", "footerr", "footerf", "footnote",
                                            "fldinst", "object",    "xe",      "tc",      "bkmkstart", "bkmkend",
                                            "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
                                            "colorschememapping", "latentstyles", "datastore", "filetbl", "revtbl"};
    for (const char* n : kNascosti) {
      if (w == n) {
        Svuota();
        S().salta = true;
        return;
      }
    }
    if (w == "fonttbl") { Svuota(); S().tabella = Stato::Tabella::Font; return; }
    if (w == "colortbl") {
      Svuota();
      S().tabella = Stato::Tabella::Colori;
      // A new colour table replaces any earlier entries.
      colori_.clear();
      rosso_ = verde_ = blu_ = 0;
      coloreDefinito_ = false;
      return;
    }
    if (S().tabella == Stato::Tabella::Colori) {
      if (w == "red") rosso_ = static_cast<int>(p), coloreDefinito_ = true;
      else if (w == "green") verde_ = static_cast<int>(p), coloreDefinito_ = true;
      else if (w == "blue") blu_ = static_cast<int>(p), coloreDefinito_ = true;
      return;
    }
    if (S().tabella == Stato::Tabella::Font) {
      // \f inside the font table closes the previous entry and starts the one with this index.
      if (w == "f") {
        ChiudiFont();
        fontCorrente_ = static_cast<int>(p);
      }
      return;
    }
    if (S().salta) return;
    if (w == "par") { Paragrafo(); return; }
    if (w == "line") { Carattere(0x2028); return; }
    if (w == "tab") { Carattere(U'\t'); return; }
    if (w == "emdash") { Carattere(0x2014); return; }
    if (w == "endash") { Carattere(0x2013); return; }
    if (w == "bullet") { Carattere(0x2022); return; }
    if (w == "lquote") { Carattere(0x2018); return; }
    if (w == "rquote") { Carattere(0x2019); return; }
    if (w == "ldblquote") { Carattere(0x201C); return; }
    if (w == "rdblquote") { Carattere(0x201D); return; }
    if (w == "uc") { S().uc = haP ? static_cast<int>(p) : 1; return; }
    if (w == "u") {
      long v = p < 0 ? p + 65536 : p;
      Carattere(static_cast<char32_t>(v));
      // Set after the character, so it does not count itself.
      daSaltare_ = S().uc;
      return;
    }
    // Character and paragraph formatting: the text so far keeps its format.
    Svuota();
    if (w == "b") S().grassetto = !haP || p != 0;
    else if (w == "i") S().corsivo = !haP || p != 0;
    else if (w == "ul") S().sottolineato = !haP || p != 0;
    else if (w == "ulnone") S().sottolineato = false;
    else if (w == "fs") S().mezziPunti = haP ? static_cast<int>(p) : 24;
    else if (w == "f") S().font = haP ? static_cast<int>(p) : -1;
    else if (w == "cf") S().colore = haP ? static_cast<int>(p) : 0;
    else if (w == "plain") {
      S().grassetto = S().corsivo = S().sottolineato = false;
      S().mezziPunti = 24;
      S().font = -1;
      S().colore = 0;
    } else if (w == "pard") {
      allineamentoParagrafo_ = Qt::AlignLeft;
      spazioSopra_ = spazioSotto_ = 0;
    } else if (w == "sb") spazioSopra_ = haP ? static_cast<int>(p) : 0;
    else if (w == "sa") spazioSotto_ = haP ? static_cast<int>(p) : 0;
    else if (w == "qc") allineamentoParagrafo_ = Qt::AlignHCenter;
    else if (w == "ql") allineamentoParagrafo_ = Qt::AlignLeft;
    else if (w == "qr") allineamentoParagrafo_ = Qt::AlignRight;
    else if (w == "qj") allineamentoParagrafo_ = Qt::AlignJustify;
  }

  const std::string& rtf_;
  QTextDocument* doc_;
  QTextCursor cursore_;
  std::size_t pos_ = 0;
  std::vector<Stato> pila_;
  QString testo_;
  std::vector<QString> fonts_;
  QString nomeFont_;
  int fontCorrente_ = -1;
  std::vector<QColor> colori_;
  int rosso_ = 0, verde_ = 0, blu_ = 0;
  bool coloreDefinito_ = false;
  int daSaltare_ = 0;
  Qt::Alignment allineamentoParagrafo_ = Qt::AlignLeft;
  int spazioSopra_ = 0, spazioSotto_ = 0;
};

}  // namespace

// A null document is left alone; otherwise a temporary reader replaces its content.
void CaricaRTF(const std::string& rtf, QTextDocument* documento) {
  if (!documento) return;
  Lettore(rtf, documento).Leggi();
}

}  // namespace tarivox
