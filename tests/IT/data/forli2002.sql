-- The Forlì-Cesena price list in its Access layout: one table per section.
-- Columns are found by the words their names hold; a column holding ROW
-- gives the order.
CREATE TABLE Sezione_A (NROW INTEGER, CODICE TEXT, DESCRIZIONE TEXT, MISURA TEXT, EURO TEXT);
INSERT INTO Sezione_A VALUES
  -- stored out of order: read in the order of NROW
  (2, '10.4...', 'Murature', NULL, NULL),
  -- "....": super-chapter, chapter and sub-chapter; the record after it
  -- without a code continues the title of all three
  (0, '10....', 'OPERE', NULL, NULL),
  (1, '', 'EDILI', NULL, NULL),
  -- a code with a blank description is passed over
  (3, '10.4.001.001.', '  ', NULL, NULL),
  -- a parent, then its items: its text, a blank, their own
  (4, '10.4.001.001.', 'Muratura di mattoni', '', ''),
  (5, '10.4.001.001.a', 'spessore 12 cm', 'm2', '1.234,56'),
  (6, '10.4.001.001.b', 'sovrapprezzo', '%', '3,5'),
  -- a parent followed by another parent: written as an item of its own
  (7, '10.4.001.002.', 'Tramezzo', '', ''),
  (8, '10.4.004.002.', 'Blocchi', '', ''),
  -- the items of the parents 003 and 004 get the text of 002 in front
  (9, '10.4.004.003.', 'in cls', '', ''),
  (10, '10.4.004.003.a', 'da 20 cm', 'm2', '30'),
  -- a unit "%" with a blank price
  (11, '10.4.004.003.b', 'maggiorazione', '%', ''),
  -- a parent left without items at the end of the table is written
  (12, '10.4.009.001.', 'Ultimo padre', '', '');
CREATE TABLE Sezione_B (ROW INTEGER, COD_VOCE TEXT, DESCR TEXT, UNITA_MIS TEXT, PREZZO_EURO REAL);
INSERT INTO Sezione_B VALUES
  -- other column names; a number column is read by its value
  (1, '20.1.001.001.a', 'Voce di un''altra tabella', 'kg', 12.5);
-- Text prices the Italian way: a point before three digits is a thousands
-- point, before one or two a decimal point.
CREATE TABLE Sezione_C (NROW INTEGER, CODICE TEXT, DESCRIZIONE TEXT, MISURA TEXT, EURO TEXT);
INSERT INTO Sezione_C VALUES
  (1, '30.1.001.001.a', 'Intonaco', 'm2', '1.250'),
  (2, '30.1.001.001.b', 'Rasatura', 'm2', '12.50'),
  -- the note of a percentage gives the price as read
  (3, '30.1.001.001.c', 'Maggiorazione', '%', '2.5');
-- A price that is no number stops the run on its row.
CREATE TABLE Sezione_D (NROW INTEGER, CODICE TEXT, DESCRIZIONE TEXT, MISURA TEXT, EURO TEXT);
INSERT INTO Sezione_D VALUES
  (1, '30.1.001.002.a', 'Intonaco', 'm2', '10,5'),
  (2, '30.1.001.002.b', 'Rasatura', 'm2', 'n.d.');
-- Records a rule by shape would pass over: written, or named.
CREATE TABLE Sezione_E (NROW INTEGER, CODICE TEXT, DESCRIZIONE TEXT, MISURA TEXT, EURO TEXT);
INSERT INTO Sezione_E VALUES
  (1, '40....', 'ALTRO', NULL, NULL),
  -- a priced item without a text: an item with an empty text
  (2, '40.1.001.001.a', '', 'm2', '7'),
  -- a code with nothing else: named
  (3, '40.1.001.001.b', '  ', NULL, NULL),
  -- a priced code of another shape: an item
  (4, '40.1.002', 'Tre parti', 'm', '3'),
  -- a price without a code, a level with a price: named
  (5, '', 'riga senza codice', 'm', '4'),
  (6, '40..', 'LIVELLO CON PREZZO', 'm', '5'),
  (7, '40.1.003.001.a', 'Negativo', 'm', '-2,50'),
  -- a parent without items of its own, then an item of another parent:
  -- the parent is written as an item of its own
  (8, '40.1.004.001.', 'Padre senza voci', '', ''),
  (9, '40.1.004.002.a', 'Voce di un altro padre', 'm', '1'),
  -- a parent without items of its own, then a level: the level ends the
  -- parent, written as an item of its own with its text
  (10, '40.1.005.001.', 'Padre prima di un livello', '', ''),
  (11, '41..', 'ALTRO LIVELLO', NULL, NULL),
  (12, '41.1.001.001.a', 'Voce dopo il livello', 'm', '2'),
  -- likewise when its own item follows the level (here a priced row of a
  -- level's shape)
  (13, '41.1.002.001.', 'Intonaco civile', '', ''),
  (14, '41.1..02.001.a', 'su pareti interne', 'm2', '14,50'),
  (15, '41.1.002.001.b', 'su pareti esterne', 'm2', '16,80'),
  -- a parent's code given again with another text and no items of its own
  (16, '41.1.003.001.', 'Primo testo', '', ''),
  (17, '41.1.003.001.a', 'voce', 'm', '1'),
  (18, '41.1.003.001.', 'Secondo testo', '', ''),
  (19, '41.1.004.001.a', 'altra', 'm', '2');
