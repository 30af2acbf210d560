// The message box of the program: a QMessageBox that understands the
// Windows message-box flags the core passes and answers with the Windows
// button ids.
#pragma once

#include <string>

namespace tarivox {

// Shows one box; text and caption are Windows-1252 bytes.
int MostraMessageBoxQt(const std::string& testo, const std::string& titolo, unsigned flags);

// Installs MostraMessageBoxQt as the program's message sink.
void InstallaSinkMessaggiQt();

// The hourglass cursor of long operations, over the application's override
// cursor; the two calls nest.
void CursoreAttesaQt();
void RipristinaCursoreQt();

}  // namespace tarivox
