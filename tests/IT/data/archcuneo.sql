-- A price list in the layout of the Cuneo architects' and the Piacenza
-- Access databases. Rows are stored out of order: the reader sorts chapters
-- and units by n_ord and items by Codice1.
CREATE TABLE Capitoli (n_ord INTEGER, titolo VARCHAR(100));
INSERT INTO Capitoli VALUES
  (3, 'PAVIMENTI'),
  (1, 'DEMOLIZIONI'),
  (2, 'INTONACI');
CREATE TABLE Unita (n_ord INTEGER, um VARCHAR(10));
INSERT INTO Unita VALUES
  (5, 'kg'), (1, 'm2'), (3, 'cad'), (2, 'm3'), (4, '%');
CREATE TABLE Prezzario (
  Capitolo INTEGER, Livello INTEGER, Codice1 VARCHAR(20), Estesa MEMO, UM VARCHAR(10),
  Prezzo1 DOUBLE, PrezzoEuro1 DOUBLE
);
INSERT INTO Prezzario VALUES
  -- level 1 without prices: a heading, nothing written
  (1, 1, '01.001', 'Demolizione di tramezzi', NULL, 0, 0),
  -- items at level 2 get the heading in front; unit 3 is the third unit text
  (1, 2, '01.001.a', 'in laterizio', '3', 15000, 7.75),
  -- unit 0 and 6 are no unit row: the number stays
  (1, 2, '01.001.b', 'in mattoni', '0', 60000, 30.99),
  (1, 2, '01.001.c', 'in pietra', '6', 70000, 36.15),
  -- a priced row at level 1: an item without heading, and it clears the heading
  (1, 1, '01.002', 'Rimozione di infissi', '1', 20000, 10.33),
  (1, 2, '01.002.a', 'in legno', '1', 21000, 10.85),
  -- chapter 3 after chapter 1, no 2: one super-chapter for 3
  (3, 2, '03.001.a', 'in gres', '1', 40000, 20.66),
  -- the unit "%": the lire rate into the text, prices 0 in either currency
  (3, 2, '03.001.b', 'maggiorazione', '4', 12, 0.01),
  -- back to chapter 1: its super-chapter again
  (1, 2, '01.003', 'Sgombero', NULL, NULL, NULL);
