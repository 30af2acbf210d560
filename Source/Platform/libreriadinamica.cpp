/*
 * Opens a shared library with every symbol bound at once and kept private to it, and looks its
 * symbols up by name; each failure throws an error naming the library.
 */
#include "Platform/libreriadinamica.h"

#include <dlfcn.h>

#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

[[noreturn]] void Errore(const std::string& nome, const char* perche) {
  throw TarivoxError("Impossibile caricare la libreria \"" + nome + "\"" + (perche ? std::string(": ") + perche : "") +
                         ".",
                     Didascalia::Errore)
      .Proprio(mb::ICONERROR);
}

}  // namespace

LibreriaDinamica::LibreriaDinamica(const char* nome) : nome_(nome) {
  handle_ = ::dlopen(nome, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) Errore(nome_, ::dlerror());
}

void* LibreriaDinamica::Simbolo(const char* simbolo) const {
  ::dlerror();
  void* p = ::dlsym(handle_, simbolo);
  if (!p) Errore(nome_, ::dlerror());
  return p;
}

}  // namespace tarivox
