// A shared library opened when a reader first needs it, not when the program
// starts: most runs read no source of its kind, and loading it with all it
// brings along (GLib, GIO, libxml2, ICU, ...) is a good part of a short run.
#pragma once

#include <string>

namespace tarivox {

class LibreriaDinamica {
 public:
  // nome: the library's soname. Throws TarivoxError naming it when it cannot
  // be opened. The library stays loaded for the rest of the process.
  explicit LibreriaDinamica(const char* nome);

  // Sets f to the library's function of that name; throws TarivoxError
  // when there is none.
  template <class F>
  void Carica(F& f, const char* simbolo) const {
    f = reinterpret_cast<F>(Simbolo(simbolo));
  }

 private:
  void* Simbolo(const char* simbolo) const;

  std::string nome_;
  void* handle_ = nullptr;
};

}  // namespace tarivox
