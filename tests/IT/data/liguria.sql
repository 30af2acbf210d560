-- The Ligurian chambers' price lists in their Access layout: one table per
-- list, named layout (first field "Codice") or numbered layout ("Campo1").
-- Rows are stored out of order: each table is read sorted on its code parts.
CREATE TABLE "Prezzi_Genova" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                              Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT, SP TEXT);
INSERT INTO "Prezzi_Genova" VALUES
  -- a lone first part: a super-chapter, code padded to two digits
  ('1', '1', '', '', '', '', ' OPERE EDILI ', '', '', '', '', ''),
  -- two parts: a chapter
  ('1.1', '1', '1', '', '', '', 'Scavi', '', '', '', '', ''),
  -- the next record's code holds this one: a new top parent, then a second
  -- level parent; the item after them gets both texts before its own
  ('1.1.2', '1', '1', '2', '', '', 'Scavo a sezione', '', '', '', '', ''),
  ('1.1.2.1', '1', '1', '2', '1', '', 'in terra', '', '', '', '', ''),
  -- prices with thousands points and a decimal comma
  ('1.1.2.1.1', '1', '1', '2', '1', '1', 'fino a 2 m', 'm3', '1.234,50', '12,5', '', '7'),
  -- a lettered third part: 0012A; matched to its parent with the points
  -- removed from both codes
  ('1.1.12A', '1', '1', '12A', '', '', 'Reinterro', '', '', '', '', ''),
  ('1.1.12A.1', '1', '1', '12A', '1', '', 'a mano', 'm3', '20', '21', '22', '23'),
  -- a percentage in the first price: appended to the text, no prices
  ('2.1.3', '2', '1', '3', '', '', 'Sovrapprezzo', '%', '10%', '5', '5', '5'),
  -- the last record, which would open a parent, is an item
  ('2.1.4', '2', '1', '4', '', '', 'Ultima voce', 'm', '3', '', '', '');
CREATE TABLE "Prezzi_Savona_2" (Campo1 TEXT, Campo2 TEXT, Campo3 TEXT, Campo4 TEXT, Campo5 TEXT, Campo6 TEXT,
                                Campo7 TEXT, Campo8 TEXT, Campo9 TEXT, Campo10 TEXT, Campo11 TEXT, Campo12 TEXT,
                                Campo13 TEXT);
INSERT INTO "Prezzi_Savona_2" VALUES
  ('1', '6', '', '', '', '', '', 'OPERE DA PITTORE', '', '', '', '', ''),
  -- an item on its own after the first table's items
  ('3', '6', '1', '4', '', '', '', 'Idropittura lavabile', 'm2', '4,20', '4,50', '4,10', '4,30');
CREATE TABLE "Prezzi_Spezia" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                              Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT, SP TEXT);
INSERT INTO "Prezzi_Spezia" VALUES
  ('1', '1', '', '', '', '', 'OPERE EDILI', '', '', '', '', ''),
  ('1.1', '1', '1', '', '', '', 'Scavi', '', '', '', '', ''),
  -- a top parent, a second-level parent and its two items ...
  ('1.1.1', '1', '1', '1', '', '', 'Scavo', '', '', '', '', ''),
  ('1.1.1.1', '1', '1', '1', '1', '', 'a mano', '', '', '', '', ''),
  ('1.1.1.1.1', '1', '1', '1', '1', '1', 'in terra', 'm3', '10', '', '', ''),
  ('1.1.1.1.2', '1', '1', '1', '1', '2', 'in roccia', 'm3', '30', '', '', ''),
  -- ... then an item right under the top parent: its text is the top
  -- parent's and its own, never the earlier second-level parent's
  ('1.1.1.2', '1', '1', '1', '2', '', 'con mezzi meccanici', 'm3', '5', '', '', '');
-- Prices read the Italian way where they are written, and only there.
CREATE TABLE "Prezzi_Chiavari" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                               Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT, SP TEXT);
INSERT INTO "Prezzi_Chiavari" VALUES
  -- the price columns of headings and parents are not prices: never read
  ('1', '1', '', '', '', '', 'OPERE EDILI', '', 'vedi', '', '', ''),
  ('1.1', '1', '1', '', '', '', 'Scavi', '', 'sotto', '', '', ''),
  ('1.1.1', '1', '1', '1', '', '', 'Scavo', '', 'a m3', '', '', ''),
  -- a point before three digits is a thousands point; a blank price is 0
  ('1.1.1.1', '1', '1', '1', '1', '', 'in terra', 'm3', '12.500', ' ', '3.5', NULL);
CREATE TABLE "Prezzi_Errati" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                              Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT, SP TEXT);
INSERT INTO "Prezzi_Errati" VALUES
  ('1.1', '1', '1', '', '', '', 'Scavi', '', '', '', '', ''),
  ('1.1.1', '1', '1', '1', '', '', 'Scavo', 'm3', '10', '11', '12', '13'),
  -- a price that is no number: named with its row, never read as 0
  ('1.1.2', '1', '1', '2', '', '', 'Rinterro', 'm3', '10', 'n.d.', '12', '13');
-- Two records with one code, and a parent with a price of its own.
CREATE TABLE "Prezzi_Doppi" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                             Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT, SP TEXT);
INSERT INTO "Prezzi_Doppi" VALUES
  ('1.1', '1', '1', '', '', '', 'Scavi', '', '', '', '', ''),
  -- the same code twice: two items, each with its own text and prices
  ('1.1.1', '1', '1', '1', '', '', 'Scavo a mano', 'm3', '12.50', '', '', ''),
  ('1.1.1', '1', '1', '1', '', '', 'Scavo a macchina', 'm3', '7', '', '', ''),
  -- a priced parent: an item, and the text of its items
  ('1.1.2', '1', '1', '2', '', '', 'Rinterro', 'm3', '1.250', '', '', ''),
  ('1.1.2.1', '1', '1', '2', '1', '', 'compattato', 'm3', '-2,50', '', '', '');
