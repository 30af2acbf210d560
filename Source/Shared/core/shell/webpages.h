// The maker's web pages the program opens: updates, conversion requests and
// the Brazilian price databases. The two hosts are settings.
#pragma once

#include <string>

namespace tarivox {

// A value encoded as an HTML form sends it: letters, digits and @ ! $ ' ( )
// * - . _ stay, a blank becomes "+", every other byte "%" and two lower-case
// hex digits.
std::string CodificaModulo(const std::string& valore);

// The shortest decimal text of a number with "." (6.26, 5).
std::string DecimaleCorto(double valore);

// The Italian and the international site ("https://host", no trailing "/"),
// from the user settings "\SOFTWARE\Kavro\Tarivox\Web", values
// "SitoItaliano" and "SitoInternazionale".
std::string SitoItaliano();
std::string SitoInternazionale();

// The update page of an edition; "" for a code of none of the editions.
std::string UrlAggiornamenti(const std::string& codice, double versione, const std::string& versioneStr,
                             const std::string& dirProgramma);
// The conversion-request page of an edition; "" for the English one and
// for codes of none of the editions.
std::string UrlRichiestaConversione(const std::string& codice);
// The Brazilian price-database page.
std::string UrlBancheDati();

}  // namespace tarivox
