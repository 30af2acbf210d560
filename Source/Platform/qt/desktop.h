// Opening a web page or a document in the program the desktop associates
// with it. Tests replace the opener to see what would be opened.
#pragma once

#include <QUrl>
#include <functional>

namespace tarivox {

using ApritoreUrl = std::function<bool(const QUrl&)>;

// True when the desktop accepted the address (an empty or invalid address
// never opens).
bool ApriUrl(const QUrl& url);
bool ApriDocumento(const QString& percorso);

// Installs another opener (tests) and returns the previous one; an empty
// opener restores the desktop's.
ApritoreUrl ImpostaApritoreUrl(ApritoreUrl apritore);

}  // namespace tarivox
