-- The Reggio Emilia 2010 price list in its Access layout: one table, read in
-- code order (the rows are stored out of order). The dots of a code give the
-- level; rows without unit and price are parents.
CREATE TABLE LISTINO_LISRE10 (CODICE VARCHAR(30), ESTESA MEMO, UM VARCHAR(3), PREZZO DOUBLE);
INSERT INTO LISTINO_LISRE10 VALUES
  -- no dot: a super-chapter; its short text ends at the first of two blanks
  ('A', 'SCAVI  E DEMOLIZIONI', NULL, NULL),
  -- one dot: a chapter
  ('A.01', 'Scavi', NULL, NULL),
  -- two dots, the next code ends in digits: a sub-chapter
  ('A.01.01', 'Scavi a sezione aperta', NULL, NULL),
  -- an item before any parent: its own text
  ('A.01.01.01', 'Scavo di sbancamento', 'm3', 8.5),
  -- two dots, but the text ends with ":": not a sub-chapter; no unit and no
  -- price: the parent of the rows whose codes hold its code
  ('A.01.02', 'Scavo a sezione obbligata:', '', 0),
  -- under the parent, another row without unit and price: the sub-parent
  ('A.01.02.S', 'in terreni sciolti,', NULL, 0),
  -- items under both: parent, blank, sub-parent, blank, own text
  ('A.01.02.S.a', 'fino a 2 m', 'm3', 12),
  -- a percentage item
  ('A.01.02.S.b', 'oltre 2 m', '%', 5),
  -- an empty description, a unit and a price: an item all the same
  ('A.01.02.S.c', '', 'm3', 3),
  -- two dots, the next code has a letter third from the end: a parent
  ('A.02.01', 'Demolizioni', '', 0),
  ('A.02.01.a.1', 'di muratura', 'm3', 40),
  -- the list's service heading: with a unit and a price, an item
  ('C.02.01', 'Voce di servizio', 'm', 1),
  -- a new super-chapter clears the chapter and sub-chapter
  ('B', 'OPERE MURARIE', NULL, NULL),
  -- an empty code: passed over
  ('', 'senza codice', 'm', 2),
  -- the last row of the list is converted
  ('B.9.9.9', 'Muratura di mattoni', 'm2', 78);
