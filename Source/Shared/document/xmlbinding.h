// Generic layer of the XML data binding: schema descriptions, element handles
// and collections over a compact tree of our own, kept in large memory blocks
// of its document and written straight to the file. The typed classes of the
// XQXE document (XMLQxe.h) are thin views over these handles.
//
// Rules every binding class follows:
// - the first access to a declared child, read or write, creates it as the last
//   child of its element, so children stand in the order they were first
//   touched, not in declaration order; later accesses find the same child;
// - every value is text; reading a child that was never written gives "" and
//   leaves an empty element behind, exactly as a write would;
// - texts come in and go out as Windows-1252 (the core's code page) or, through
//   the *Utf8 forms, as UTF-8. Control bytes below 0x20 other than TAB, LF and
//   CR are dropped from every value (and U+FFFE, U+FFFF from UTF-8 values),
//   and CR LF or a lone CR become LF, so the tree holds what the saved file
//   holds.
//
// Handles are cheap to copy; each keeps its document alive, so an element
// obtained once stays valid as long as any handle of that document lives.
// A document is meant for one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarivox {

struct SchemaClass;

enum class ChildKind : std::uint8_t {
  Attribute,   // an attribute of the element (ID)
  Text,        // a child element holding one text
  Element,     // a child element bound to a class of its own
  HostedList,  // like elements repeated directly under this element
};

enum class ClassKind : std::uint8_t {
  Node,        // fixed, ordered list of declared children
  Collection,  // an element holding items of one tag and nothing else
  HostedList,  // items of one tag living among the children of a host element
};

struct SchemaChild {
  const char* tag;
  ChildKind kind;
  const SchemaClass* cls;  // Element and HostedList only
};

struct SchemaClass {
  const char* name;  // "TXMLEPItemType"
  const char* tag;   // "EPItem"; for a hosted list, the tag of its items
  ClassKind kind;
  std::span<const SchemaChild> children;  // Node only, in declaration order
  const char* itemTag;                    // Collection and HostedList
  const SchemaClass* itemClass;           // Collection and HostedList

  // Position of a declared child in children, or -1.
  int ChildIndex(std::string_view tag) const;
};

namespace xmlbinding_detail {
struct DocumentState;
struct Elemento;
}

class TXMLNodeCollection;
class TXMLVoceCompatta;
class TXMLVoceAlbero;

// Handle of one element of a bound document. A default-constructed handle is
// null; using it throws TarivoxError.
class TXMLNode {
 public:
  TXMLNode() = default;

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }
  // The same element of the same document.
  bool operator==(const TXMLNode& o) const { return node_ == o.node_; }

  // The binding class of the element (for a hosted list, the list's class).
  const SchemaClass& Class() const;
  // The element's tag (for a hosted list, its host's tag).
  std::string Tag() const;

  // Access by tag to any declared child. The tag must be declared by the class
  // (exact case); an undeclared tag or a child of the wrong kind throws.
  // For ID this is the attribute where the class declares one, the child
  // element otherwise.
  std::string Text(std::string_view tag) const;  // Windows-1252
  void SetText(std::string_view tag, std::string_view cp1252) const;
  std::string TextUtf8(std::string_view tag) const;
  void SetTextUtf8(std::string_view tag, std::string_view utf8) const;  // throws on malformed UTF-8
  // An element child (node or collection), created on first access; for a
  // hosted list, the list itself (no element is created).
  TXMLNode Child(std::string_view tag) const;

  // The element with its whole subtree as XML text (UTF-8, no declaration, no
  // whitespace between elements).
  std::string Xml() const;
  // Saves the element alone, in the form of Xml(), to a file, atomically: the
  // target is replaced only when every byte was written. Throws TarivoxError
  // on failure, leaving the target untouched and no temporary file behind.
  void SaveToFile(const std::string& path) const;

 protected:
  TXMLNode(std::shared_ptr<xmlbinding_detail::DocumentState> doc, xmlbinding_detail::Elemento* node,
           const SchemaClass* cls)
      : doc_(std::move(doc)), node_(node), cls_(cls) {}
  // Turns a generic handle into a typed one; throws when its class differs.
  TXMLNode(const TXMLNode& n, const SchemaClass& expected);

  // Accessors by position in Class().children, used by the typed classes.
  std::string TextAt(int index) const;
  std::string TextUtf8At(int index) const;
  void SetTextAt(int index, std::string_view cp1252) const;
  void SetTextUtf8At(int index, std::string_view utf8) const;
  TXMLNode ElementAt(int index) const;

  std::shared_ptr<xmlbinding_detail::DocumentState> doc_;
  xmlbinding_detail::Elemento* node_ = nullptr;
  const SchemaClass* cls_ = nullptr;

 private:
  // Stores a value already checked and cleaned.
  void StoreAt(int index, std::string_view utf8) const;

  friend class TXMLNodeCollection;
  friend class TXMLVoceCompatta;
  friend class TXMLVoceAlbero;
  friend TXMLNode NewBoundDocument(const SchemaClass& root);
  friend std::size_t MemoriaDocumento(const TXMLNode& n);
};

// Handle of a collection: an element holding items of one tag, or a hosted
// list of like elements among the children of their host.
class TXMLNodeCollection : public TXMLNode {
 public:
  TXMLNodeCollection() = default;
  // Throws when n is not a collection or a hosted list.
  explicit TXMLNodeCollection(const TXMLNode& n);

  int Count() const;
  // Removes every item. Handles of removed items become invalid.
  void Clear() const;
  // Removes the item at index (0 to Count() - 1). Handles of a removed item
  // and of anything under it become invalid, as for Clear.
  void Delete(int index) const;
  // Removes the given item; nothing happens when it is not an item of this list.
  void Remove(const TXMLNode& item) const;

  // The item at index, 0 to Count() - 1, in document order.
  TXMLNode ItemNode(int index) const;
  // A new item after all existing ones.
  TXMLNode AddNode() const;
  // A new item at index, 0 to Count() (Count() places it last). In a hosted
  // list the index counts every child element of the host, of whatever tag.
  TXMLNode InsertNode(int index) const;

  // From now on each item is final once the next one is added: it is then
  // kept in a compact form and its room is used again for the next, so a
  // long flat list never stands whole in the tree. Xml() and SaveToFile
  // write it byte for byte as the kept item would have been written. For a list whose items nobody changes, reorders or
  // moves once the next one is begun: the handles of an item and of anything
  // under it are valid only until the next AddNode, and Count, ItemNode,
  // InsertNode, Delete, Remove and Clear throw. Only an empty collection
  // (not a hosted list) can be so, and one per document.
  void ScriviVociSubito() const;

 protected:
  TXMLNodeCollection(const TXMLNode& n, const SchemaClass& expected);
};

// Typed face of a collection: Items, Add and Insert give the item class.
template <class Item>
class TXMLCollection : public TXMLNodeCollection {
 public:
  TXMLCollection() = default;
  Item Items(int index) const { return Item(ItemNode(index)); }
  Item Add() const { return Item(AddNode()); }
  Item Insert(int index) const { return Item(InsertNode(index)); }

 protected:
  TXMLCollection(const TXMLNode& n, const SchemaClass& expected) : TXMLNodeCollection(n, expected) {}
};

// Items of a list written as it comes (ScriviVociSubito) made straight in
// their compact form, without building them in the tree: the markup is the
// same as that of the item built by the same calls on the tree, where
// Testo(k, t) is SetTextAt(k, t), Apri(k) is ElementAt(k), ApriVoce() is the
// AddNode of the open collection and Chiudi() goes back to the element above.
// Each place of an element is filled once; an ID under the item comes before
// the element's other children (the item's own ID at any time). One item at
// a time: Inizia, the calls, Fine; Inizia drops an item left unfinished, and
// so does the failure of any call.
class TXMLVoceCompatta {
 public:
  // Throws when lista is not written as it comes.
  explicit TXMLVoceCompatta(const TXMLNodeCollection& lista);
  // Begins the next item; an item the tree holds is kept first.
  void Inizia() const;
  // The text (Windows-1252) of the declared child k of the open element:
  // a text child, or the ID.
  void Testo(int k, std::string_view cp1252) const;
  // Opens the element child k (a node or a collection) of the open element.
  void Apri(int k) const;
  // Opens a new item of the open collection.
  void ApriVoce() const;
  // Closes the element opened last.
  void Chiudi() const;
  // The item is complete: it is kept after those before it.
  void Fine() const;

 private:
  std::shared_ptr<xmlbinding_detail::DocumentState> doc_;
};

// An element filled in the tree through the calls of TXMLVoceCompatta
// (Testo, Apri, ApriVoce, Chiudi), so that one routine can fill an item
// either way.
class TXMLVoceAlbero {
 public:
  explicit TXMLVoceAlbero(TXMLNode elemento) : elemento_(std::move(elemento)) {}
  void Testo(int k, std::string_view cp1252) const { Aperto().SetTextAt(k, cp1252); }
  void Apri(int k) const { Entra(Aperto().ElementAt(k)); }
  void ApriVoce() const { Entra(TXMLNodeCollection(Aperto()).AddNode()); }
  void Chiudi() const {
    if (aperti_ == 0) FuoriLivello();
    sotto_[--aperti_] = {};
  }

 private:
  // The elements opened under it, at most kLivelli deep.
  static constexpr int kLivelli = 6;
  const TXMLNode& Aperto() const { return aperti_ ? sotto_[aperti_ - 1] : elemento_; }
  void Entra(TXMLNode n) const {
    if (aperti_ == kLivelli) FuoriLivello();
    sotto_[aperti_++] = std::move(n);
  }
  // An element closed beyond the item, or opened beyond kLivelli.
  [[noreturn]] void FuoriLivello() const;
  TXMLNode elemento_;
  mutable TXMLNode sotto_[kLivelli];
  mutable int aperti_ = 0;
};

// A new document whose document element is bound to root (a node class).
TXMLNode NewBoundDocument(const SchemaClass& root);

// The bytes that the document of n has taken for its tree (0 for a null
// handle): what a large price list costs in memory before it is saved.
std::size_t MemoriaDocumento(const TXMLNode& n);

}  // namespace tarivox
