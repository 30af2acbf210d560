-- An STR price list read with the level boxes "3 +" and "4 +": level-2 rows
-- lend their texts to the level-3 items below them; a level-2 row that heads
-- no such item is an item of its own. No row of the table is lost.
CREATE TABLE LISTINO_UML1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER);
CREATE TABLE LISTINO_LIS1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, ESTESA TEXT,
                           UM TEXT, PREZZO REAL, VALIDITA DATETIME, QH REAL);
INSERT INTO LISTINO_LIS1 VALUES
  ('A', '01', 0, 'Capitolo', '', 'Capitolo', '', 0, NULL, 0),
  ('A.1', '01.01', 1, 'Gruppo', '', 'Gruppo', '', 0, NULL, 0),
  -- a level-2 row followed by a row deeper than level 3: it heads no item,
  -- so it is an item of its own, written before the deeper row
  ('A.1.1', '01.01.01', 2, 'Testata', '', 'Testata sola', 'm', 3, NULL, 0),
  ('A.1.1.a.1', '01.01.01.01.01', 4, 'profonda', '', 'Sotto-voce profonda', 'm', 5, NULL, 0),
  -- a level-2 row with a code and a price but no text, followed by a
  -- shallower row: an item of its own, without texts
  ('A.1.2', '01.01.02', 2, '', '', '', 'm', 7, NULL, 0),
  ('A.2', '01.02', 1, 'Altro gruppo', '', 'Altro gruppo', '', 0, NULL, 0),
  -- a level-2 row heading a level-3 item: its text goes in front of the
  -- item's; a character 31 in a text parts its words as a blank
  ('A.2.1', '01.02.01', 2, 'Vespaio', '', 'Vespaio' || char(31) || 'aerato', '', 0, NULL, 0),
  ('A.2.1.a', '01.02.01.a', 3, 'ciottoli' || char(31) || 'di fiume', '', 'in ciottoli' || char(31) || 'di fiume',
   'm3', 9, NULL, 0);
