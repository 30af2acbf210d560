/*
 * Expands the one schema list XQXE_SCHEMA four times in this file, each time with different
 * macros, to build at compile time a constant entry for every binding class: external
 * declarations, the child arrays of node classes, the class entries, and kTutte listing them all
 * in the list's order. Each class's Schema() then returns its entry, NewQxeDocumento binds a fresh
 * document to the root class, and TrovaClasseXQXE searches kTutte by name.
 */
#include "Shared/document/XMLQxe.h"

namespace tarivox {

namespace {

// The table is built at compile time from XMLQxeSchema.inc; classes refer to
// each other by address, so every entry is declared before any is defined.
#define XQXE_EXT_N(Cls, Tag) extern const SchemaClass kClasse_##Cls;
#define XQXE_EXT_C(Cls, Tag, ItemTag, ItemCls) extern const SchemaClass kClasse_##Cls;
#define XQXE_EXT_L(Cls, ItemTag, ItemCls) extern const SchemaClass kClasse_##Cls;
XQXE_SCHEMA(XQXE_EXT_N, XQXE_EXT_C, XQXE_EXT_L)

#define XQXE_CH_A(O, Tag) {#Tag, ChildKind::Attribute, nullptr},
#define XQXE_CH_T(O, Tag) {#Tag, ChildKind::Text, nullptr},
#define XQXE_CH_E(O, Tag, Cls) {#Tag, ChildKind::Element, &kClasse_##Cls},
#define XQXE_CH_H(O, Tag, Cls) {#Tag, ChildKind::HostedList, &kClasse_##Cls},
#define XQXE_FIGLI_N(Cls, Tag) \
  const SchemaChild kFigli_##Cls[] = {XQXE_CHILDREN_##Cls(Cls, XQXE_CH_A, XQXE_CH_T, XQXE_CH_E, XQXE_CH_H)};
#define XQXE_FIGLI_C(Cls, Tag, ItemTag, ItemCls)
#define XQXE_FIGLI_L(Cls, ItemTag, ItemCls)
XQXE_SCHEMA(XQXE_FIGLI_N, XQXE_FIGLI_C, XQXE_FIGLI_L)

#define XQXE_DEF_N(Cls, Tag) \
  const SchemaClass kClasse_##Cls = {#Cls, #Tag, ClassKind::Node, kFigli_##Cls, nullptr, nullptr};
#define XQXE_DEF_C(Cls, Tag, ItemTag, ItemCls) \
  const SchemaClass kClasse_##Cls = {#Cls, #Tag, ClassKind::Collection, {}, #ItemTag, &kClasse_##ItemCls};
#define XQXE_DEF_L(Cls, ItemTag, ItemCls) \
  const SchemaClass kClasse_##Cls = {#Cls, #ItemTag, ClassKind::HostedList, {}, #ItemTag, &kClasse_##ItemCls};
XQXE_SCHEMA(XQXE_DEF_N, XQXE_DEF_C, XQXE_DEF_L)

#define XQXE_ELENCO_N(Cls, Tag) &kClasse_##Cls,
#define XQXE_ELENCO_C(Cls, Tag, ItemTag, ItemCls) &kClasse_##Cls,
#define XQXE_ELENCO_L(Cls, ItemTag, ItemCls) &kClasse_##Cls,
const SchemaClass* const kTutte[] = {XQXE_SCHEMA(XQXE_ELENCO_N, XQXE_ELENCO_C, XQXE_ELENCO_L)};

}  // namespace

#define XQXE_SCHEMA_N(Cls, Tag) \
  const SchemaClass& Cls::Schema() { return kClasse_##Cls; }
#define XQXE_SCHEMA_C(Cls, Tag, ItemTag, ItemCls) XQXE_SCHEMA_N(Cls, Tag)
// A hosted list has no tag of its own: its Schema() is defined as a node's is, and its entry holds
// the item tag as its tag.
#define XQXE_SCHEMA_L(Cls, ItemTag, ItemCls) XQXE_SCHEMA_N(Cls, ItemTag)
XQXE_SCHEMA(XQXE_SCHEMA_N, XQXE_SCHEMA_C, XQXE_SCHEMA_L)

TXMLQxeDocumentoType NewQxeDocumento() {
  // NewBoundDocument throws unless the root's kind is Node; each call makes a separate document
  // state.
  return TXMLQxeDocumentoType(NewBoundDocument(TXMLQxeDocumentoType::Schema()));
}

std::span<const SchemaClass* const> SchemaXQXE() { return kTutte; }

const SchemaClass* TrovaClasseXQXE(std::string_view nome) {
  // Compares with the binding class name, not the XML tag, walking every class in turn; the first
  // match is returned.
  for (const SchemaClass* c : kTutte)
    if (nome == c->name) return c;
  return nullptr;
}

}  // namespace tarivox
