// Reader of the building price list of the Pavia chamber of commerce for the
// second half of 2013: one HTML page (UTF-8) whose first TBODY holds one row
// per code, with description, unit and price cells. The codes carry the
// structure: no "." a super-chapter, one "." a chapter, longer codes items;
// a row without unit and price opens a parent whose text leads the items
// that extend its code.
//
// The title split, the code layout, the price text and the unit rules are
// shared with the older page of the second half of 2012 (WPavia), and so
// are the walk over the table's rows and the parents (IT/pavia_html.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniPavia2013_2 {};

// The pages' entities and their Windows-1252 characters, applied before the
// generic pairs to every description written (and to the parents' texts).
std::vector<std::pair<std::string, std::string>> TabSostituzioniPavia2013_2();

// The list's code in the estimating product's layout: blanks removed; the
// first two parts as they are; the third kept at 4 characters, padded to 4
// when it ends with a letter ("24j" -> "024j", "5a" -> "005a"), otherwise to
// 3; the fourth and fifth padded to 2 when they are numbers; later parts
// dropped.
std::string NormalizzaCodicePavia2013_2(const std::string& codice);

// A level's description split into the title in capitals and the rest: the
// words up to the first one with a lower-case letter (a word opening a
// bracket goes on), one-character words left out but "(" and "-"; a bracket
// left open in the title takes the text of the description up to its close.
// The title begins with a blank; a description without lower case is all
// title.
void DividiTitoloPavia2013_2(const std::string& h, std::string& titolo, std::string& resto);

// The price text of an item as the page writes it: "," is the decimal
// separator where there is no "."; a longer text with thousands points and
// two decimals ("1.234,56") loses its points. Any other longer text is left
// empty for a parent's child (`figlio`) and as written for a plain item.
std::string TestoPrezzoPavia2013_2(const std::string& prezzo, bool figlio);

// The units that are no unit: a percentage, a coefficient, work paid by the
// hour and an increase are told in the text, the unit emptied and the price
// made 0.
void RegoleUnitaPavia2013_2(std::string& testo, std::string& unita, std::string& prezzo);

// Reads the whole page into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the page
// cannot be read, holds no price table, its table's markup does not close
// (naming the line), or a price is not a number (naming the row).
void LeggiPrezzarioPavia2013_2(const OpzioniPavia2013_2& opzioni, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx);

}  // namespace tarivox
