-- A DEI price list in its Access layout. The list's table is the one with
-- the columns, wherever it stands among the database's tables.
CREATE TABLE Altro (X TEXT);
CREATE TABLE "Prezzi DEI" (PROGRESSIVO INTEGER, CODICE_VOCE TEXT, DESCRIZIONE TEXT, DESBREVE TEXT, UNITA TEXT,
                           EURO REAL, MANODOPERA REAL);
INSERT INTO "Prezzi DEI" VALUES
  -- stored out of order: read in the order of PROGRESSIVO
  (2, 'CAP0101', 'SCAVI', '', '', NULL, NULL),
  -- 5 characters with CAP in capitals: a super-chapter without code
  (1, 'CAP01', 'OPERE EDILI', '', '', NULL, NULL),
  -- rows about the warnings are not written
  (3, 'AV0001', 'Premessa', '', '', NULL, NULL),
  (4, 'X00001', 'Le Avvertenze generali', '', '', NULL, NULL),
  -- 7 characters with CAP and lower-case letters: a heading
  (5, 'CAP0102', 'Scavi a mano', '', '', NULL, NULL),
  -- 6 characters, the next code holds it: a parent; it begins in lower
  -- case, so the heading leads it
  (6, 'A01001', 'in terreni sciolti', '', '', NULL, NULL),
  -- items under the parent; a number price column is read by its value;
  -- the HTML references become characters
  (7, 'A01001a', 'profondit&#x00E0; fino a 2 m<S>3</S>', '', 'm3', 12.5, 40),
  -- a percentage
  (8, 'A01001b', 'sovrapprezzo', '', '%', 4.5, NULL),
  -- 7 characters with SOT in capitals: an item as well
  (9, 'SOT0101', 'VOCE SOT', '', 'm', 2, NULL),
  -- the last row with 6 characters is an item: nothing follows it
  (10, 'A01002', 'Rinterro &#x00D8;', '', 'm3', 3, NULL);
