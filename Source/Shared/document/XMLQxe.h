// The XQXE document: typed binding classes over the generic layer of
// xmlbinding.h, one per complex element of the format (root QxeDocumento),
// all generated from the one schema table of XMLQxeSchema.inc.
//
// Every node class TXML<Tag>Type offers, for each declared child, accessors
// named exactly as its tag:
//   text child or ID:  std::string Tariffa() const            Windows-1252
//                      void SetTariffa(std::string_view) const Windows-1252
//                      std::string TariffaUtf8() const
//                      void SetTariffaUtf8(std::string_view) const
//   element child:     TXMLQxeEPAnalisiType QxeEPAnalisi() const
// Any access creates the child on first use and appends it as the last child
// (see xmlbinding.h). Every collection class offers Count, Clear, Delete,
// Remove, and Items/Add/Insert giving its item class.
//
// Building a price list with one analysed item and saving it:
//   TXMLQxeDocumentoType doc = NewQxeDocumento();
//   doc.SetTipoFormato(TipoFormatoXQXE);
//   TXMLQxeElencoPrezziType ep = doc.QxeMisurazioni().QxeElencoPrezzi();  // keep it
//   TXMLEPItemType item = ep.Add();
//   item.SetTariffa("A.01"); item.SetID("2");
//   TXMLEPARItemType rigo = item.QxeEPAnalisi().QxeEPAR().Add();
//   rigo.SetID("1"); rigo.SetDescrizione("Operaio comune");
//   doc.SaveToFile("/path/Elenco.XQXE");   // throws TarivoxError on failure
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Shared/document/XMLQxeSchema.inc"
#include "Shared/document/xmlbinding.h"

namespace tarivox {

// Name and version of the format, as written in the document header.
inline constexpr char TipoFormatoXQXE[] = "XMLQxe";
inline constexpr double VersioneFormatoXQXE = 5.01;
inline constexpr char VersioneFormatoXQXETesto[] = "5.01";

#define XQXE_FWD_N(Cls, Tag) class Cls;
#define XQXE_FWD_C(Cls, Tag, ItemTag, ItemCls) class Cls;
#define XQXE_FWD_L(Cls, ItemTag, ItemCls) class Cls;
XQXE_SCHEMA(XQXE_FWD_N, XQXE_FWD_C, XQXE_FWD_L)
#undef XQXE_FWD_N
#undef XQXE_FWD_C
#undef XQXE_FWD_L

// Positions of the children in the class's schema entry.
#define XQXE_IDX_A(O, Tag) k_##Tag,
#define XQXE_IDX_E(O, Tag, Cls) k_##Tag,
// Accessors of a text child (or of ID).
#define XQXE_ACC_T(O, Tag)                                                  \
  std::string Tag() const { return TextAt(k_##Tag); }                       \
  std::string Tag##Utf8() const { return TextUtf8At(k_##Tag); }             \
  void Set##Tag(std::string_view v) const { SetTextAt(k_##Tag, v); }        \
  void Set##Tag##Utf8(std::string_view v) const { SetTextUtf8At(k_##Tag, v); }
// Accessor of an element child or of a hosted list, defined below once every
// class is complete.
#define XQXE_ACC_E(O, Tag, Cls) Cls Tag() const;

#define XQXE_DECL_N(Cls, Tag)                                                                   \
  class Cls : public TXMLNode {                                                                 \
   public:                                                                                      \
    enum : int { XQXE_CHILDREN_##Cls(Cls, XQXE_IDX_A, XQXE_IDX_A, XQXE_IDX_E, XQXE_IDX_E) };  \
    Cls() = default;                                                                            \
    /* Throws when n is bound to another class. */                                              \
    explicit Cls(const TXMLNode& n) : TXMLNode(n, Schema()) {}                                  \
    static const SchemaClass& Schema();                                                         \
    XQXE_CHILDREN_##Cls(Cls, XQXE_ACC_T, XQXE_ACC_T, XQXE_ACC_E, XQXE_ACC_E)                  \
  };
#define XQXE_DECL_C(Cls, Tag, ItemTag, ItemCls)                                                    \
  class Cls : public TXMLCollection<ItemCls> {                                                     \
   public:                                                                                         \
    Cls() = default;                                                                               \
    explicit Cls(const TXMLNode& n) : TXMLCollection<ItemCls>(n, Schema()) {}                      \
    static const SchemaClass& Schema();                                                            \
  };
#define XQXE_DECL_L(Cls, ItemTag, ItemCls) XQXE_DECL_C(Cls, ItemTag, ItemTag, ItemCls)
XQXE_SCHEMA(XQXE_DECL_N, XQXE_DECL_C, XQXE_DECL_L)
#undef XQXE_DECL_N
#undef XQXE_DECL_C
#undef XQXE_DECL_L
#undef XQXE_IDX_A
#undef XQXE_IDX_E
#undef XQXE_ACC_T
#undef XQXE_ACC_E

#define XQXE_NONE(O, Tag)
#define XQXE_DEF_E(O, Tag, Cls) \
  inline Cls O::Tag() const { return Cls(ElementAt(k_##Tag)); }
#define XQXE_DEF_N(Cls, Tag) XQXE_CHILDREN_##Cls(Cls, XQXE_NONE, XQXE_NONE, XQXE_DEF_E, XQXE_DEF_E)
#define XQXE_DEF_C(Cls, Tag, ItemTag, ItemCls)
#define XQXE_DEF_L(Cls, ItemTag, ItemCls)
XQXE_SCHEMA(XQXE_DEF_N, XQXE_DEF_C, XQXE_DEF_L)
#undef XQXE_NONE
#undef XQXE_DEF_E
#undef XQXE_DEF_N
#undef XQXE_DEF_C
#undef XQXE_DEF_L

// A new, empty document: the element QxeDocumento alone. Each call makes an
// independent document.
TXMLQxeDocumentoType NewQxeDocumento();

// Every binding class, in document order (depth first), each once.
std::span<const SchemaClass* const> SchemaXQXE();
// The class of that name ("TXMLEPItemType"), or nullptr.
const SchemaClass* TrovaClasseXQXE(std::string_view nome);

}  // namespace tarivox
