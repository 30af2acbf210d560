// The reading shared by the Pavia chamber of commerce's two web pages, the
// 2013 one (WPavia2013_2) and the older 2012 one (WPavia). Both pages are
// walked row by row inside one table, and both lists build their items the
// same way once a row's level is known: a row without unit and price opens a
// parent (or a sub-parent) whose text leads the items that extend its code,
// and a parent that gets no child is written alone. How a page's rows are cut
// into cells and which rows are levels stay in each reader; the few rules in
// which the two lists differ are the data of `EdizionePaviaHtml`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct EdizionePaviaHtml {
  // The 2013 page is UTF-8 and is read in Windows-1252; the 2012 page's
  // bytes are taken as they are, its cells being read as UTF-8.
  bool utf8 = false;
  // A page whose bytes are not UTF-8 was saved in Windows-1252: it is read
  // as such, so its accented cells keep their text.
  bool cp1252SeNonUtf8 = false;
  // The elements of the page's table whose tags must close, each by its own
  // end tag: a missing or wrong one would make the rows after it vanish.
  std::vector<std::string_view> marcatori;
  // The page's rows are about this many; the progress bar is sized to it.
  long righePagina = 0;
  // The element that holds the list (the first of the page) and the tag of
  // its rows. The rows are looked for in its content, or from its own start
  // tag on.
  std::string_view tabella;
  std::string_view riga;
  // The case in which the element names above are written: every tag's
  // name is read in it, since HTML names are the same in either case.
  bool tagMaiuscoli = false;
  bool righeNelContenuto = false;

  // A parent whose children come after rows of other codes: it is never
  // written as an item of its own. Empty: none.
  std::string_view padreSenzaChiusura;
  // The rows that the codes alone would place wrongly: always children.
  std::vector<std::string_view> sempreFigli;
  // An item's unit is trimmed and a unit "." is none; otherwise the unit is
  // written as the page gives it.
  bool unitaPuntoVuota = false;
  // A blank price text is read as 0; otherwise it is no number.
  bool prezzoVuotoZero = false;
};

// One run over one page. A reader derives from it, cuts each row into the
// cells of its layout, tells the levels apart and hands the other rows to
// ElaboraPadriEVoci.
class LettorePaviaHtml {
 public:
  LettorePaviaHtml(const EdizionePaviaHtml& edizione, const std::string& sorgente, TExportLivelli& exp,
                   ContestoConversione& ctx);
  virtual ~LettorePaviaHtml() = default;

  // Reads the whole page into the exporter, which must be open. Throws
  // OperazioneAnnullata on the user's cancel and TarivoxError, naming the
  // page, when it cannot be read, holds no table, its table's markup does
  // not close or a price is not a number (naming the row).
  void Leggi();

 protected:
  // One row of the table: the positions of the whole element and of its
  // content (0 when it has none), from 1, in `html`.
  virtual void LeggiRiga(const std::string& html, long inizio, long fine, long inizioContenuto,
                         long fineContenuto) = 0;

  // A text is found in another as the list's own program searched: an empty
  // one is found nowhere, so a rule on "the open parent's code" never holds
  // while no parent is open.
  static bool Contiene(const std::string& s, const std::string& parte);

  // A text cleaned with the converter's pairs.
  std::string Pulisci(const std::string& s) const;

  // A cell's text with the page's character references resolved: the
  // list's own pairs first (they read "&rsquo;" as "'" and "&nbsp;" as a
  // blank), then every other named or numeric one ("&amp;", "&eacute;",
  // "&#233;").
  static std::string TestoCella(std::string s);
  // A cell's text without the tags nested in it ("Tubo <B>zincato</B>").
  static std::string SenzaTag(const std::string& s);

  // A parent that got no child becomes an item of its own, without unit and
  // price, once a row of another code comes (or the page ends).
  void ChiudiPadreSenzaFigli(const std::string& codice);

  // The levels: each closes the open parents. The title is trimmed; the
  // chapter's long text too.
  void SuperCapitolo(const std::string& codice, const std::string& titolo, const std::string& lungo);
  void Capitolo(const std::string& codice, const std::string& titolo, const std::string& lungo);
  void SubCapitolo(const std::string& codice, const std::string& titolo, const std::string& lungo);

  // A row below the levels, with a code and a description: a parent or a
  // sub-parent when it is a heading (`testata`, told by each page its own
  // way), else a child of the open parent or a plain item. `testo` is the
  // row's text as a parent's or a plain item's, `testoFiglio` as a child's,
  // behind its parents' texts.
  void ElaboraPadriEVoci(const std::string& codice, const std::string& testo, const std::string& testoFiglio,
                         std::string unita, std::string prezzo, bool testata);

  const std::string& CodicePadre() const { return codicePadre_; }

  // A run warning, with the page and its table row.
  void Avviso(const std::string& testo);

 private:
  void LeggiPagina();
  void AzzeraPadri();
  // Writes an item; a price that is no number is 0 and a run warning
  // naming the item and its row.
  void Scrivi(const std::string& codice, std::string testo, std::string unita, const std::string& prezzo,
              bool figlio);

  const EdizionePaviaHtml& edizione_;
  const std::string& sorgente_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  long riga_ = 0;  // the table row being read, from 1

  std::string codicePadre_, testoPadre_, codiceSottoPadre_, testoSottoPadre_, ultimoCodiceScritto_;
  bool padreAperto_ = false, sottoPadreAperto_ = false;
};

}  // namespace tarivox
