-- A price list in the EdilWin database layout (the tables and columns the
-- converter reads, and a few it does not). Full codes pad their parts with
-- six blanks: 4 characters make a super-chapter, 9 a parent whose texts
-- prefix its items, 11 an item; other lengths are not part of the list.
-- Rows are stored out of code order: the reader sorts them.
CREATE TABLE VoceFinita (
  lIDVoce INTEGER PRIMARY KEY,
  lIDEPU INTEGER,
  sSiglaTot VARCHAR(100),
  sDesRidotta VARCHAR(250),
  sDesEstesa MEMO,
  lIDUdM INTEGER,
  iLivGerarchico INTEGER
);
INSERT INTO VoceFinita VALUES
  -- an item before any parent of its super-chapter: its texts begin with a blank
  (10, 1, 'A001      0000      1', 'Tracciamento', 'Tracciamento dell''area', 3, 3),
  -- a super-chapter without a short text takes its long one
  (1, 1, 'A001', '', 'OPERE EDILI', 0, 1),
  (2, 1, 'A001      0001', 'Scavo', 'Scavo a sezione obbligata,', 0, 2),
  (3, 1, 'A001      0001      1', 'in terra', 'in terra di qualsiasi natura, è compreso il trasporto', 1, 3),
  -- no unit (0) and no price row: nothing from the item before
  (4, 1, 'A001      0001      2', 'in roccia', 'in roccia da mina', 0, 3),
  -- a percentage item
  (5, 1, 'A001      0001      3', 'oneri', 'oneri di discarica', 2, 3),
  -- a unit that the table does not hold
  (6, 1, 'A001      0001      4', 'a mano', 'a mano', 99, 3),
  -- 7 characters: not part of the list
  (7, 1, 'A001      01', 'Gruppo', 'Gruppo non usato', 0, 2),
  -- blanks after the code are not part of it
  (8, 1, 'B002  ', 'IMPIANTI', 'Impianti idraulici', 0, 1),
  (9, 1, 'B002      0000      1', 'Tubo', 'Tubo in rame', 4, 3);
CREATE TABLE UdM (
  lIDUdM INTEGER PRIMARY KEY,
  iCodice INTEGER,
  sSigla VARCHAR(5),
  sDes VARCHAR(50)
);
INSERT INTO UdM VALUES (1, 1, 'm³', 'metri cubi'), (2, 2, '%', 'percentuale'), (3, 3, ' a ', 'a corpo'),
  (4, 4, 'm', 'metri');
CREATE TABLE PrezzoVoceFin (
  lIDVoce INTEGER,
  lIDListino INTEGER,
  cPrezzo CURRENCY,
  lIDArrotPU INTEGER
);
-- The first price row of an item is its price.
INSERT INTO PrezzoVoceFin VALUES (3, 1, 12.5, 0), (3, 2, 13.75, 0), (5, 1, 10, 0), (6, 1, 0.125, 0),
  (10, 1, 250, 0), (9, 1, 3.2, 0), (2, 1, 99, 0), (1, 1, 77, 0);
