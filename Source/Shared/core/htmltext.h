// HTML text: the character references of web pages resolved into the
// program's Windows-1252 text.
#pragma once

#include <string>
#include <string_view>

namespace tarivox {

// Every character reference of a Windows-1252 text resolved: the named
// entities of HTML 4 (and "&apos;"), decimal "&#233;" and hexadecimal
// "&#xE9;" references. A character beyond the code page becomes "?"; the
// references 128 to 159 are the code page's own characters, as browsers read
// them. A reference that is not one (an unknown name, no closing ";", no
// digits, a code point beyond Unicode) is left as written.
std::string RisolviEntitaHTML(std::string_view s);

}  // namespace tarivox
