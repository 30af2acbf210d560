-- The Marche region's price list in its Access layout: one table, read in
-- code order (rows stored out of order). The length of a code gives its kind.
CREATE TABLE ELPREZZI (COD VARCHAR(20), DESCRIZIONE MEMO, UNM VARCHAR(10), PREZZO DOUBLE);
INSERT INTO ELPREZZI VALUES
  -- "00": a super-chapter that is also written as an item
  ('00', 'AVVERTENZE', '', 0),
  -- two characters: a super-chapter; with its own price an item too
  ('01', 'OPERE EDILI', 'm', 7),
  -- four characters, price 0: a chapter
  ('0101', 'SCAVI', '', 0),
  -- four characters with a price: an item with chapter ID 0
  ('0102', 'Noleggio', 'h', 30),
  -- a first-level item whose code begins the next one: a parent, not written
  ('0101.001', 'Scavo a sezione obbligata', '', 0),
  -- second level: the parent's text, a blank, its own; the description's
  -- eleven non-breaking spaces become two blanks, its CR LF one
  ('0101.001.01', 'in terra' || char(160,160,160,160,160,160,160,160,160,160,160) || 'sciolta' || char(13,10) || 'e compatta', 'm3', 9.5),
  -- a percentage item
  ('0101.001.02', 'sovrapprezzo', '%', 2.5),
  -- a first-level item followed by an unrelated code: written; the items
  -- after it get a text that starts with a blank
  ('0101.002', 'Rinterro', 'm3', 4),
  ('0101.003.01', 'a mano', 'm3', 20),
  -- section 1914, price 0: a sub-chapter; with a price: a level item
  ('1914.001', 'Sezione speciale', '', 0),
  ('1914.002', 'Voce speciale', 'kg', 1.25),
  -- eleven characters in a special section: first level
  ('1914.001.01', 'Primo livello speciale', 'm', 3),
  -- other section, eight characters: first level
  ('1915.001', 'Primo livello', 'm', 2),
  -- "25" codes: four characters first level, eight second level
  ('2501', 'Gruppo 25', 'm', 5),
  ('2501.001', 'Secondo livello 25', 'm', 6),
  -- other lengths: items of their own
  ('0', 'uno', 'm', 1),
  ('010', 'tre', 'm', 1),
  ('0101.001.01.1', 'tredici', 'm', 1),
  ('0101.001.01.01', 'quattordici fuori sezione', 'm', 1);
