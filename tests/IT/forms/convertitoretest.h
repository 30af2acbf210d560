// What the offscreen tests of the Italian converter forms share: their
// fixtures, the document read back item by item, and a fixture class that
// picks the source and the output through the form's own browse buttons.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Shared/core/forms/formtest.h"
#include "Shared/core/forms/winconvertitore.h"

namespace tarivox::test {

inline std::string Dato(const std::string& nome) { return std::string(TARIVOX_IT_DATA) + "/" + nome; }

// One line per item of a written document: its ID, then the given fields,
// joined by "|".
inline std::vector<std::string> VociDocumento(const std::string& file, std::initializer_list<const char*> campi) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(file.c_str())) << file;
  std::vector<std::string> out;
  for (const pugi::xpath_node& n : doc.select_nodes("//QxeElencoPrezzi/EPItem")) {
    pugi::xml_node v = n.node();
    std::string riga = v.attribute("ID").value();
    for (const char* c : campi) riga += std::string("|") + v.child_value(c);
    out.push_back(riga);
  }
  return out;
}

// A fresh output folder per test, named after the test's group.
class ConvertitoreFormTest : public ::testing::Test {
 protected:
  virtual const char* NomeCartella() const = 0;
  void SetUp() override {
    App();
    uscita = CartellaNuova(NomeCartella());
  }
  // Source and output chosen through the form's own browse buttons.
  void Prepara(TWinConvertitore& f, const std::string& sorgente, const std::string& nome) {
    f.show();
    dialoghi.fileDaAprire = QString::fromStdString(sorgente);
    f.BtnSfoglia->click();
    dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QString::fromStdString(nome)};
    f.BtnSfogliaNew->click();
  }
  DialoghiFinti dialoghi;
  std::string uscita;
};

}  // namespace tarivox::test
