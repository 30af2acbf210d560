-- An STR price list: chapters and items of four levels in one table, read in
-- the order of CODICEPAD (the padded code); LIVELLO is the depth of a row.
CREATE TABLE LISTINO_UML1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER);
INSERT INTO LISTINO_UML1 VALUES ('MQ', 'metri quadrati', 2), ('MC', 'metri cubi', 2),
  -- a unit listed twice: its last description counts
  ('MQ', 'm2', 2);
CREATE TABLE LISTINO_LIS1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, ESTESA TEXT,
                           UM TEXT, PREZZO REAL, VALIDITA DATETIME, QH REAL, PERC_INCIDENZA REAL,
                           PERC_SICUREZZA REAL);
INSERT INTO LISTINO_LIS1 VALUES
  -- stored out of order: read by CODICEPAD
  ('B', '02', 0, 'FINITURE', 'Finiture', 'Finiture', '', 0, NULL, 0, 0, 0),
  ('A', '01', 0, 'MURATURE', 'Murature', 'Opere murarie', '', 0, NULL, 0, 0, 0),
  ('A.1', '01.01', 1, 'Muri', 'Muri', 'Muri portanti', '', 0, NULL, 0, 0, 0),
  -- a level-2 row followed by level-3 rows: with "3 +" and "4 +" it heads them
  ('A.1.1', '01.01.001', 2, 'Blocchi', 'Blocchi cls', 'In blocchi di calcestruzzo', '', 0, NULL, 0, 0, 0),
  -- QH rounded to two decimals; the safety share as given
  ('A.1.1.a', '01.01.001.a', 3, 'sp. 20', 'spessore 20', 'spessore 20 cm', 'MQ', 40, '2005-01-01', 33.333, 0, 2),
  -- QH 0: the labour share comes from PERC_INCIDENZA
  ('A.1.1.b', '01.01.001.b', 3, 'sp. 30', 'spessore 30', 'spessore 30 cm', 'MQ', 52.5, '2005-01-01', 0, 12.345, 2),
  -- a level-2 row followed by another level-2 row: an item on its own; its
  -- "|" stays in the text
  ('A.1.2', '01.01.002', 2, 'Tramezzi', 'Tramezzi', 'Tramezzi | forati', 'MQ', 18, '2005-01-01', 0, 0, 0),
  -- a level-2 row followed by a shallower row: an item on its own, with its
  -- own shares (none), not the next row's
  ('A.1.3', '01.01.003', 2, 'Archi', 'Archi', 'Archi' || char(13) || char(10) || 'in mattoni', 'XX', 70, '2005-01-01', 0, 0, 0),
  ('B.1', '02.01', 1, 'Intonaci', 'Intonaci', 'Intonaci civili', 'MQ', 0, NULL, 25, 0, 1),
  -- a level-2 row that ends the table: an item as well
  ('B.1.1', '02.01.001', 2, 'Rasatura', 'Rasatura', '', 'MQ', 9.5, '2005-01-01', 0, 0, 0);
