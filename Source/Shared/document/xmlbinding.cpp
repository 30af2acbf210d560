#include "Shared/document/xmlbinding.h"

#include <pugixml.hpp>

#include <cstring>
#include <exception>
#include <new>
#include <unordered_map>
#include <vector>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

namespace xmlbinding_detail {

struct DocumentState {
  pugi::xml_document doc;
  // Prototypes of the elements and of the ID attribute, copied to make new
  // ones (see NuovoElemento); kept beside the document element, never saved.
  pugi::xml_node modelli;
  pugi::xml_attribute modelloID;
  std::unordered_map<const char*, pugi::xml_node_struct*> modelliPerTag;
  // Items of the collections whose Count or Items was asked for, in document
  // order, so that walking a long list by index stays linear. Collections
  // that are only appended to never get an entry.
  std::unordered_map<pugi::xml_node_struct*, std::vector<pugi::xml_node_struct*>> items;
};

}  // namespace xmlbinding_detail

using xmlbinding_detail::DocumentState;

namespace {

// The serializer never writes indentation or line breaks between elements, nor
// a declaration: only the element's own markup. Values reach the tree already
// cleaned of the control bytes XML cannot carry, so the serializer must not
// drop any more: a TAB or LF inside an attribute is written as a character
// reference and reads back as it was.
constexpr unsigned kFormato = pugi::format_raw;

[[noreturn]] void ErroreInterno(const std::string& testo) { throw TarivoxError(testo); }

// U+FFFE and U+FFFF in UTF-8: valid code points that XML 1.0 cannot carry.
bool NonCarattere(std::string_view s, std::size_t i) {
  return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
         (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE;
}

bool DaPulire(std::string_view s, bool utf8) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c < 0x20 && c != '\t' && c != '\n') || (utf8 && NonCarattere(s, i))) return true;
  }
  return false;
}

// Values keep TAB and LF; a line break is written as LF whatever the source
// used (CR LF or a lone CR), and every other control byte below 0x20 is
// dropped, as are U+FFFE and U+FFFF from UTF-8 texts: an XML 1.0 file cannot
// carry them. Control bytes are the same in Windows-1252 and UTF-8, since no
// multi-byte UTF-8 sequence holds a byte below 0x80.
std::string Pulisci(std::string_view s, bool utf8) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\r') {
      out.push_back('\n');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (utf8 && NonCarattere(s, i)) {
      i += 2;
    } else if (c >= 0x20 || c == '\t' || c == '\n') {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

void Controlla(bool ok) {
  if (!ok) throw std::bad_alloc();
}

pugi::xml_node Nodo(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

pugi::xml_node TrovaFiglio(pugi::xml_node el, const char* tag) {
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::strcmp(c.name(), tag) == 0) return c;
  return {};
}

// A new element with that tag, appended to parent or placed before another
// child. Elements are copies of a prototype parsed once per tag with its text
// embedded in the element itself: a copy shares the prototype's tag string and
// needs no separate text node, which halves the memory of a text element (a
// large price list holds millions of them). The copy comes with the
// prototype's placeholder text, replaced at once by the element's own text or
// cleared.
pugi::xml_node NuovoElemento(DocumentState& d, pugi::xml_node parent, const char* tag, pugi::xml_node prima = {},
                             std::string_view testo = {}) {
  pugi::xml_node_struct*& m = d.modelliPerTag[tag];
  if (!m) {
    std::string xml = std::string("<") + tag + ">x</" + tag + ">";
    pugi::xml_parse_result r =
        d.modelli.append_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_embed_pcdata, pugi::encoding_utf8);
    if (r.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!r) ErroreInterno(std::string("Nome di elemento non valido: ") + tag);
    m = d.modelli.last_child().internal_object();
  }
  pugi::xml_node n = prima ? parent.insert_copy_before(Nodo(m), prima) : parent.append_copy(Nodo(m));
  Controlla(bool(n));
  Controlla(n.text().set(testo.data(), testo.size()));
  return n;
}

pugi::xml_node TrovaOCreaFiglio(DocumentState& d, pugi::xml_node el, const char* tag) {
  pugi::xml_node c = TrovaFiglio(el, tag);
  return c ? c : NuovoElemento(d, el, tag);
}

pugi::xml_attribute TrovaOCreaID(DocumentState& d, pugi::xml_node el, const char* nome) {
  pugi::xml_attribute a = el.attribute(nome);
  if (a) return a;
  // Copying the prototype shares its name string, as for elements.
  a = std::strcmp(nome, "ID") == 0 ? el.append_copy(d.modelloID) : el.append_attribute(nome);
  Controlla(a && a.set_value(""));
  return a;
}

// Replaces the content of a text element with one text; an empty text leaves
// the element empty, so that it is saved as <Tag/>. The text lives in the
// element itself (embedded) or, after the element was once emptied, in one
// text child.
void ImpostaContenuto(pugi::xml_node el, std::string_view utf8) {
  pugi::xml_node f = el.first_child();
  if (f && (f.type() != pugi::node_pcdata || f.next_sibling())) {
    while (pugi::xml_node c = el.first_child()) el.remove_child(c);
    f = {};
  }
  if (utf8.empty()) {
    if (f) el.remove_child(f);
    if (*el.value()) Controlla(el.text().set(""));
    return;
  }
  if (f)
    Controlla(f.set_value(utf8.data(), utf8.size()));
  else
    Controlla(el.text().set(utf8.data(), utf8.size()));
}

class ScrittoreFile : public pugi::xml_writer {
 public:
  explicit ScrittoreFile(AtomicFile& f) : f_(f) {}
  // The serializer cannot stop half-way: the first failure is kept, later
  // chunks are ignored and the failure is raised once the walk is over.
  void write(const void* data, std::size_t size) override {
    if (errore_) return;
    try {
      f_.Write(std::string_view(static_cast<const char*>(data), size));
    } catch (...) {
      errore_ = std::current_exception();
    }
  }
  void Verifica() const {
    if (errore_) std::rethrow_exception(errore_);
  }

 private:
  AtomicFile& f_;
  std::exception_ptr errore_;
};

class ScrittoreTesto : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override { testo.append(static_cast<const char*>(data), size); }
  std::string testo;
};

std::string Indice(int i) { return std::to_string(i); }

}  // namespace

int SchemaClass::ChildIndex(std::string_view t) const {
  for (std::size_t i = 0; i < children.size(); ++i)
    if (t == children[i].tag) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- TXMLNode

TXMLNode::TXMLNode(const TXMLNode& n, const SchemaClass& expected) : TXMLNode(n) {
  if (node_ && cls_ != &expected)
    ErroreInterno(std::string("L'elemento ") + cls_->name + " non e' un " + expected.name);
}

const SchemaClass& TXMLNode::Class() const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  return *cls_;
}

std::string TXMLNode::Tag() const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  return Nodo(node_).name();
}

namespace {

const SchemaChild& Dichiarato(const TXMLNode& n, const SchemaClass& cls, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cls.children.size())
    ErroreInterno(std::string("Elemento non previsto in ") + cls.name);
  return cls.children[static_cast<std::size_t>(index)];
}

int IndiceDichiarato(const SchemaClass& cls, std::string_view tag) {
  int i = cls.ChildIndex(tag);
  if (i < 0) ErroreInterno("Elemento \"" + std::string(tag) + "\" non previsto in " + cls.name);
  return i;
}

}  // namespace

std::string TXMLNode::TextUtf8At(int index) const {
  const SchemaChild& c = Dichiarato(*this, Class(), index);
  pugi::xml_node el = Nodo(node_);
  if (c.kind == ChildKind::Attribute) return TrovaOCreaID(*doc_, el, c.tag).value();
  if (c.kind != ChildKind::Text) ErroreInterno(std::string("\"") + c.tag + "\" non e' un testo in " + cls_->name);
  return TrovaOCreaFiglio(*doc_, el, c.tag).child_value();
}

void TXMLNode::SetTextUtf8At(int index, std::string_view utf8) const {
  if (!IsValidUtf8(utf8))
    ErroreInterno(std::string("Testo non valido per l'elemento \"") + Dichiarato(*this, Class(), index).tag +
                  "\": non e' UTF-8");
  if (DaPulire(utf8, true))
    StoreAt(index, Pulisci(utf8, true));
  else
    StoreAt(index, utf8);
}

void TXMLNode::StoreAt(int index, std::string_view utf8) const {
  const SchemaChild& c = Dichiarato(*this, Class(), index);
  pugi::xml_node el = Nodo(node_);
  if (c.kind == ChildKind::Attribute) {
    Controlla(TrovaOCreaID(*doc_, el, c.tag).set_value(utf8.data(), utf8.size()));
    return;
  }
  if (c.kind != ChildKind::Text) ErroreInterno(std::string("\"") + c.tag + "\" non e' un testo in " + cls_->name);
  if (pugi::xml_node f = TrovaFiglio(el, c.tag))
    ImpostaContenuto(f, utf8);
  else
    NuovoElemento(*doc_, el, c.tag, {}, utf8);
}

std::string TXMLNode::TextAt(int index) const { return Utf8ToCp1252(TextUtf8At(index)); }

void TXMLNode::SetTextAt(int index, std::string_view cp1252) const {
  // Any Windows-1252 text converts to well-formed UTF-8: no check needed.
  if (DaPulire(cp1252, false))
    StoreAt(index, Cp1252ToUtf8(Pulisci(cp1252, false)));
  else
    StoreAt(index, Cp1252ToUtf8(cp1252));
}

TXMLNode TXMLNode::ElementAt(int index) const {
  const SchemaChild& c = Dichiarato(*this, Class(), index);
  switch (c.kind) {
    case ChildKind::Element:
      return TXMLNode(doc_, TrovaOCreaFiglio(*doc_, Nodo(node_), c.tag).internal_object(), c.cls);
    case ChildKind::HostedList:
      // The list works on this element's own children: nothing is created.
      return TXMLNode(doc_, node_, c.cls);
    default:
      ErroreInterno(std::string("\"") + c.tag + "\" non e' un elemento in " + cls_->name);
  }
}

std::string TXMLNode::Text(std::string_view tag) const { return TextAt(IndiceDichiarato(Class(), tag)); }
void TXMLNode::SetText(std::string_view tag, std::string_view v) const { SetTextAt(IndiceDichiarato(Class(), tag), v); }
std::string TXMLNode::TextUtf8(std::string_view tag) const { return TextUtf8At(IndiceDichiarato(Class(), tag)); }
void TXMLNode::SetTextUtf8(std::string_view tag, std::string_view v) const {
  SetTextUtf8At(IndiceDichiarato(Class(), tag), v);
}
TXMLNode TXMLNode::Child(std::string_view tag) const { return ElementAt(IndiceDichiarato(Class(), tag)); }

std::string TXMLNode::Xml() const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  ScrittoreTesto w;
  Nodo(node_).print(w, "", kFormato, pugi::encoding_utf8);
  return std::move(w.testo);
}

void TXMLNode::SaveToFile(const std::string& path) const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  AtomicFile f(path);
  f.Open();
  ScrittoreFile w(f);
  // The serializer streams the tree in chunks straight to the temporary file:
  // no copy of the whole markup is ever held in memory.
  Nodo(node_).print(w, "", kFormato, pugi::encoding_utf8);
  w.Verifica();
  f.Commit();
}

TXMLNode NewBoundDocument(const SchemaClass& root) {
  if (root.kind != ClassKind::Node) ErroreInterno(std::string(root.name) + " non puo' essere la radice di un documento");
  auto doc = std::make_shared<DocumentState>();
  pugi::xml_node el = doc->doc.append_child(root.tag);
  Controlla(bool(el));
  doc->modelli = doc->doc.append_child("modelli");
  Controlla(bool(doc->modelli));
  doc->modelloID = doc->modelli.append_attribute("ID");
  Controlla(doc->modelloID && doc->modelloID.set_value("x"));
  return TXMLNode(doc, el.internal_object(), &root);
}

// ---------------------------------------------------------------- TXMLNodeCollection

TXMLNodeCollection::TXMLNodeCollection(const TXMLNode& n) : TXMLNode(n) {
  if (node_ && cls_->kind == ClassKind::Node)
    ErroreInterno(std::string("L'elemento ") + cls_->name + " non e' un elenco");
}

TXMLNodeCollection::TXMLNodeCollection(const TXMLNode& n, const SchemaClass& expected) : TXMLNode(n, expected) {}

namespace {

bool EVoce(pugi::xml_node n, const char* itemTag) {
  return n.type() == pugi::node_element && std::strcmp(n.name(), itemTag) == 0;
}

// Items of an ordinary collection, built once and kept up to date by Add and
// Insert; any removal drops every kept list, because removed subtrees may hold
// collections of their own whose nodes the tree will reuse.
std::vector<pugi::xml_node_struct*>& Voci(DocumentState& d, pugi::xml_node el, const char* itemTag) {
  auto [it, nuovo] = d.items.try_emplace(el.internal_object());
  if (nuovo)
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
      if (EVoce(c, itemTag)) it->second.push_back(c.internal_object());
  return it->second;
}

}  // namespace

int TXMLNodeCollection::Count() const {
  const SchemaClass& cls = Class();
  pugi::xml_node el = Nodo(node_);
  if (cls.kind == ClassKind::HostedList) {
    int n = 0;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
      if (EVoce(c, cls.itemTag)) ++n;
    return n;
  }
  return static_cast<int>(Voci(*doc_, el, cls.itemTag).size());
}

TXMLNode TXMLNodeCollection::ItemNode(int index) const {
  const SchemaClass& cls = Class();
  pugi::xml_node el = Nodo(node_);
  if (cls.kind == ClassKind::HostedList) {
    int n = 0;
    if (index >= 0)
      for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
        if (EVoce(c, cls.itemTag) && n++ == index) return TXMLNode(doc_, c.internal_object(), cls.itemClass);
    ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
  }
  auto& v = Voci(*doc_, el, cls.itemTag);
  if (index < 0 || static_cast<std::size_t>(index) >= v.size())
    ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
  return TXMLNode(doc_, v[static_cast<std::size_t>(index)], cls.itemClass);
}

TXMLNode TXMLNodeCollection::AddNode() const {
  const SchemaClass& cls = Class();
  pugi::xml_node el = Nodo(node_);
  pugi::xml_node n = NuovoElemento(*doc_, el, cls.itemTag);
  if (cls.kind == ClassKind::Collection) {
    auto it = doc_->items.find(node_);
    if (it != doc_->items.end()) it->second.push_back(n.internal_object());
  }
  return TXMLNode(doc_, n.internal_object(), cls.itemClass);
}

TXMLNode TXMLNodeCollection::InsertNode(int index) const {
  const SchemaClass& cls = Class();
  pugi::xml_node el = Nodo(node_);
  if (cls.kind == ClassKind::HostedList) {
    // The index counts every child element of the host, as the host's own
    // child list does.
    int n = 0;
    pugi::xml_node prima;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      if (n++ == index) {
        prima = c;
        break;
      }
    }
    if (index < 0 || (!prima && index != n)) ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
    if (!prima) return AddNode();
    pugi::xml_node nuovo = NuovoElemento(*doc_, el, cls.itemTag, prima);
    return TXMLNode(doc_, nuovo.internal_object(), cls.itemClass);
  }
  auto& v = Voci(*doc_, el, cls.itemTag);
  if (index < 0 || static_cast<std::size_t>(index) > v.size())
    ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
  if (static_cast<std::size_t>(index) == v.size()) return AddNode();
  pugi::xml_node nuovo = NuovoElemento(*doc_, el, cls.itemTag, Nodo(v[static_cast<std::size_t>(index)]));
  v.insert(v.begin() + index, nuovo.internal_object());
  return TXMLNode(doc_, nuovo.internal_object(), cls.itemClass);
}

void TXMLNodeCollection::Delete(int index) const {
  TXMLNode item = ItemNode(index);
  Nodo(node_).remove_child(Nodo(item.node_));
  doc_->items.clear();
}

void TXMLNodeCollection::Remove(const TXMLNode& item) const {
  const SchemaClass& cls = Class();
  if (!item.node_ || item.doc_ != doc_) return;
  pugi::xml_node n = Nodo(item.node_);
  if (n.parent() != Nodo(node_) || !EVoce(n, cls.itemTag)) return;
  Nodo(node_).remove_child(n);
  doc_->items.clear();
}

void TXMLNodeCollection::Clear() const {
  const SchemaClass& cls = Class();
  pugi::xml_node el = Nodo(node_);
  for (pugi::xml_node c = el.first_child(); c;) {
    pugi::xml_node dopo = c.next_sibling();
    if (EVoce(c, cls.itemTag)) el.remove_child(c);
    c = dopo;
  }
  doc_->items.clear();
}

}  // namespace tarivox
