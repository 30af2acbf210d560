// Our reader of the rich text the help files use: paragraphs and their
// alignment, bold, italic, underline, font and size, colours from the colour
// table, line breaks, tabs and the escapes of characters. Tables, pictures,
// fields and the document's own settings are not shown.
#pragma once

#include <string>

class QTextDocument;

namespace tarivox {

// Replaces the document's content with the rich text `rtf` (bytes; text
// bytes and \'hh escapes are Windows-1252). Unknown control words are
// skipped; unbalanced braces are tolerated.
void CaricaRTF(const std::string& rtf, QTextDocument* documento);

}  // namespace tarivox
