// Texts cross into Qt here: the program's texts are Windows-1252 bytes.
#pragma once

#include <QString>
#include <string>

namespace tarivox {

QString QS(const std::string& cp1252);
std::string CP(const QString& testo);

}  // namespace tarivox
