// XML as text: the value texts the document writer puts into elements, the
// five predefined entities, and a small scanner with which the readers of XML
// sources find an element or an attribute inside the whole source text, in
// place, between two positions.
//
// Scanner positions are 1-based byte positions in the source (raw UTF-8 bytes).
// Every call takes a window: Da, the first position examined, and A, the last
// position a found element or attribute may reach. Values the scanner returns
// are unescaped and converted to Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Shared/core/routines.h"

namespace tarivox {

// --- Value texts -------------------------------------------------------------

// Every line break made CR LF: CR LF stays, a lone CR or LF becomes CR LF.
std::string TestoXMLConCRLF(std::string_view S);
std::string IntToStrXML(int64_t N);
// The program's general real form (RealToText): "0.1", "1E-5", "1.5E20".
std::string FloatToStrXML(double X);
// The date part of D (days since 30 December 1899) as "DD/MM/YYYY".
std::string DataXML(double D);
// A value as every XML writer of the program puts it into an element or an
// attribute: "&", "<", ">", double quote and "'" as entities, the control
// bytes below 0x20 other than TAB, LF and CR (NUL included) dropped, the
// text around them kept.
std::string EscapeXML(std::string_view S);
// The five entities back to their characters ("&amp;lt;" gives "&lt;");
// numeric references stay.
std::string UnescapeXML(std::string_view S);

// --- Scanner -----------------------------------------------------------------

// Finds the first element Nome in the window and gives its six positions
// (all 0 when not found): the "<" of the start tag, the ">" that ends the
// element, the attribute text (0, 0 when there is none) and the content
// (0, 0 when self-closing or empty). Throws TarivoxError "Errore: Carattere %d.
// L'elemento XML "%s" non è ben formato!" on a malformed element. The first
// end tag with the name closes the element.
bool TrovaElementoXML(std::string_view Nome, std::string_view Testo, long Da, long A, long& InizioElemento,
                      long& FineElemento, long& InizioAttributi, long& FineAttributi, long& InizioContenuto,
                      long& FineContenuto);

// When the element has content: Valore := the content converted, true.
// Otherwise false and Valore keeps what it held. The element's positions are
// given back (0 when missing).
bool TestoElementoXML(std::string_view Nome, std::string_view Testo, long Da, long A, long& InizioElemento,
                      long& FineElemento, std::string& Valore);

// Valore := the element's content converted, or Default for a missing or empty
// element.
void LeggiElementoXML(std::string_view Nome, std::string_view Testo, std::string_view Default, long Da, long A,
                      long& InizioElemento, long& FineElemento, std::string& Valore);

// Finds the attribute Nome in the window (pass an element's InizioAttributi
// and FineAttributi) and gives its value converted; Valore is emptied first.
// Throws TarivoxError "Errore: Carattere %d. L'attributo XML "%s" non è ben
// formato!" on a malformed attribute.
bool ValoreAttributoXML(std::string_view Nome, std::string_view Testo, long Da, long A, std::string& Valore);

// The attribute's value, or Default when it is missing.
void LeggiAttributoXML(std::string_view Nome, std::string_view Testo, std::string_view Default, long Da, long A,
                       std::string& Valore);

// Default when the attribute is missing; else "true"/"false" in any case, or a
// number (0 false, any other true). Another value throws TarivoxError.
bool LeggiAttributoXMLBool(std::string_view Nome, std::string_view Testo, bool Default, long Da, long A);

// Default when the attribute is missing; else the value as a 64-bit whole
// number. A value that is not one throws TarivoxError.
int64_t LeggiAttributoXMLInt64(std::string_view Nome, std::string_view Testo, int64_t Default, long Da, long A);

}  // namespace tarivox
