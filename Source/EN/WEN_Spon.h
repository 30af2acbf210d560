// Reader of Spon's price books: a folder of XML files, each holding libraries
// of sections, subsections and items with their rates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Shared/core/messaggi.h"

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the folder and the output.
struct OpzioniEN_Spon {};

// The ".xml" files of the folder, found ignoring letter case, in sorted
// order (full paths).
std::vector<std::string> FileXMLSpon(const std::string& cartella);

// The item code of "<sub-chapter code>.<counter>": the first piece kept as
// it is for UNICLASS codes, right-aligned with "0" in 6 characters for the
// N10/11 codes and in 3 otherwise; up to four further pieces padded with
// "0" to 4 characters each, a longer one kept whole ("D20.1" gives
// "D20.0001", "D20.10000" gives "D20.10000").
std::string CodiceVoceSpon(const std::string& testo);

// Reads every book of the folder `cartella` into the exporter, which must be
// open; the general data and the level lists are written once, after the
// last book. Throws OperazioneAnnullata when the user stops the run and
// TarivoxError when the folder holds no book or a book cannot be read.
void LeggiPrezzarioEN_Spon(const OpzioniEN_Spon& opzioni, const std::string& cartella, TExportLivelli& exp,
                           ContestoConversione& ctx);

// A number written the English way: "," groups thousands (a group of
// exactly three digits after each), "." is the decimal point; blanks and
// no-break spaces around and a leading pound sign are ignored, a sign may
// lead. "1,234.50" is 1234.5, "12.50" is 12.5. Empty when the text is empty
// or no such number ("12-15", "1,23", "n/a").
std::optional<double> NumeroInglese(std::string_view testo);

// A book's bytes as UTF-8 text: a book that declares the code page
// ("windows-1252", "iso-8859-1" and the like) is decoded from it, the
// byte-order mark is dropped. Throws TarivoxError for an encoding the
// program does not read and for a UTF-8 book with a byte that does not
// decode, naming its element and line.
std::string TestoUtf8Libro(std::string testo);

namespace msg::en {
inline constexpr Messaggio MarkupInterrotto{"SponMarkupInterrotto",
                                            "Il markup del libro si interrompe alla riga %1, carattere %2: %3."};
inline constexpr Messaggio SpecialeNonChiuso{"SponSpecialeNonChiuso", "\"%1\" non si chiude"};
inline constexpr Messaggio TagNonChiuso{"SponTagNonChiuso", "il tag \"%1\" non si chiude"};
inline constexpr Messaggio ChiusoNonAperto{"SponChiusoNonAperto",
                                           "si chiude l'elemento \"%1\", che non \xE8 aperto"};
inline constexpr Messaggio ChiusoAltroAperto{"SponChiusoAltroAperto",
                                             "si chiude l'elemento \"%1\", ma \xE8 aperto \"%2\" (riga %3)"};
inline constexpr Messaggio ApertoNonChiuso{"SponApertoNonChiuso", "l'elemento \"%1\" aperto qui non si chiude"};
inline constexpr Messaggio VoceFuoriSottosezione{
    "SponVoceFuoriSottosezione",
    "la voce che inizia qui non sta in una sottosezione di una sezione di una libreria e non verrebbe letta"};
inline constexpr Messaggio CodificaNonSupportata{"SponCodificaNonSupportata",
                                                 "Il libro dichiara la codifica \"%1\", che il programma non legge."};
inline constexpr Messaggio TestoNonUtf8{
    "SponTestoNonUtf8",
    "Il testo dell'elemento \"%1\" alla riga %2 non \xE8 scritto nella codifica del libro (%3)."};
inline constexpr Messaggio TariffaEsclusa{
    "SponTariffaEsclusa",
    "La tariffa \"%1\" della voce \"%2\" non \xE8 un numero e resta fuori dal prezzo: la voce \xE8 scritta con "
    "prezzo %3."};
inline constexpr Messaggio TariffaVuota{"SponTariffaVuota",
                                        "Una tariffa della voce \"%1\" \xE8 vuota: la voce \xE8 scritta con prezzo %2."};
}  // namespace msg::en

// The messages the Spon reader can raise.
inline const std::vector<Messaggio>& MessaggiEN_Spon() {
  static const std::vector<Messaggio> tutti = {
      msg::en::MarkupInterrotto,      msg::en::SpecialeNonChiuso,     msg::en::TagNonChiuso,
      msg::en::ChiusoNonAperto,       msg::en::ChiusoAltroAperto,     msg::en::ApertoNonChiuso,
      msg::en::VoceFuoriSottosezione, msg::en::CodificaNonSupportata, msg::en::TestoNonUtf8,
      msg::en::TariffaEsclusa,        msg::en::TariffaVuota,
  };
  return tutti;
}

}  // namespace tarivox
