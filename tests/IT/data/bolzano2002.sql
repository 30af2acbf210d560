-- The Bolzano list in its Access layout: Italian and German texts for every
-- row, note and unit.
CREATE TABLE Misures (MISU_ID INTEGER, MISU_DESC_D TEXT, MISU_DESC_I TEXT);
INSERT INTO Misures VALUES (1, 'Stk', 'pz');
CREATE TABLE NOTES (NOTE_ID INTEGER, NOTE_DESC_I TEXT, NOTE_DESC_D TEXT);
INSERT INTO NOTES VALUES (7, ' nota ', ' Notiz ');
CREATE TABLE Prices (PRIC_CODE TEXT, PRIC_LEVEL INTEGER, PRIC_DOCTYPE INTEGER, PRIC_NOTE_ID INTEGER,
                     PRIC_DESC_I TEXT, PRIC_DESC_D TEXT, PRIC_BIGDESC_I TEXT, PRIC_BIGDESC_D TEXT,
                     PRIC_MISU_ID INTEGER, PRIC_VALUE REAL);
INSERT INTO Prices VALUES
  -- level 3: a sub-chapter, written as an item too
  ('C', 3, 0, -1, 'Sub', 'Unter', '', '', 0, 0),
  -- a long Italian text for "Entrambe": 25 characters, " ... ", the last 29; í becomes Ø
  ('C.1', 5, 0, 7, 'Tubo', 'Rohr',
   'Tubo in acciaio zincato di diametro í 20 mm posato in opera con raccordi', 'Stahlrohr', 1, 3),
  -- a unit id the table lacks: no unit, not the previous row's
  ('C.2', 5, 0, -1, '', '', 'Solo italiano', '', 99, 1);
