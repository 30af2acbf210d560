// The program's pictures, painted rather than shipped: the splash of each
// edition, the logos of the dialogs, the tree's node marks and the toolbar.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace tarivox {

// "ABOUT_<code>" (400 by 236) for the five editions, "LOGOQX_IT" and
// "LOGOQX_I18N" (80 by 85); a null pixmap for any other name.
QPixmap Immagine(const std::string& nome);

// The four node pictures of the procedure tree: 0 a group, 1 a procedure,
// 2 and 3 the marks of single procedures.
QIcon IconaNodo(int indice);

}  // namespace tarivox
