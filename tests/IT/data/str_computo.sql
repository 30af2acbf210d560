-- An STR works with a bill of quantities and an accounting book. The works
-- W1 has bill 3, which prices its items from the EPU 1.
CREATE TABLE COMUNI_LAVORI (CODICE TEXT, DESCR TEXT, ESTESA TEXT, COMUNE TEXT, PROV TEXT, RAGSOC TEXT);
-- the general data come from the works' own row, matched by its whole code
INSERT INTO COMUNI_LAVORI VALUES ('W10', 'Altro', 'Altro lavoro', 'Carpi', 'MO', 'Altri'),
  ('W1', 'Scuola media', 'Ristrutturazione della scuola', 'Modena', 'MO', 'Comune di Modena');
CREATE TABLE W1_COMPUTI (CODICE TEXT, EPUCOR TEXT);
INSERT INTO W1_COMPUTI VALUES ('3', '1');

-- The bill lines: a key (lot, parcel, works part, progressive) and its item.
CREATE TABLE W1_CMP3 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, ARTICOLO TEXT, MISURE REAL, DATA DATETIME);
INSERT INTO W1_CMP3 VALUES
  ('L1', 'P1', 'O1', 1, 'M.1.1', 20, '2006-10-02'),
  -- a line without a date: its rows are dated zero
  ('L1', 'P1', 'O2', 2, 'M.1.2', 5, NULL),
  -- the same item again: written once, with a bill item of its own
  ('L1', 'P2', 'O2', 3, 'M.1.1', 8, '2006-10-04'),
  -- an item the EPU does not have: an item with its code alone, and a warning
  ('L2', 'P1', 'O1', 4, 'ZZ', 1, '2006-10-05');

-- The measurement rows, read by lot, parcel, works part, progressive, serial and row.
CREATE TABLE W1_MIS3 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, SERIALE INTEGER, RIGA INTEGER,
                      COMMENTO TEXT, SIMILI TEXT, LUNGHEZZA TEXT, ALTEZZA TEXT, SPESSORE TEXT, TIPOCOM INTEGER);
INSERT INTO W1_MIS3 VALUES
  -- stored out of order: RIGA 2 comes after RIGA 1
  ('L1', 'P1', 'O1', 1, 1, 2, 'Parete sud', '1', '10', '2', '', NULL),
  -- TIPOCOM 0: positive; decimal commas and percentages become numbers
  ('L1', 'P1', 'O1', 1, 1, 1, ' Parete nord ', '2', '12,5', '30%', '', 0),
  -- TIPOCOM 1: a deduction; the next row without TIPOCOM stays negative
  ('L1', 'P1', 'O2', 2, 1, 1, 'a dedurre', '1', '0,9', '2,1', '', 1),
  ('L1', 'P1', 'O2', 2, 1, 2, 'a dedurre ancora', '1', '1', '2', '', NULL),
  -- TIPOCOM 5: a partial total; 6: a row not written
  ('L1', 'P1', 'O2', 2, 1, 3, 'totale', '', '', '', '', 5),
  ('L1', 'P1', 'O2', 2, 1, 4, 'nascosta', '1', '1', '1', '', 6),
  -- after the partial total the sign of the line is still negative
  ('L1', 'P1', 'O2', 2, 1, 5, 'ancora', '1', '3', '', '', NULL),
  ('L1', 'P2', 'O2', 3, 1, 1, 'Muretto', '', '4', '1', '0,25', 0),
  ('L2', 'P1', 'O1', 4, 1, 1, 'Voce mancante', '1', '1', '1', '', 0);

-- The categories of the bill: lots, parcels and works parts.
CREATE TABLE W1_LOT3 (CODICE TEXT, DESCR TEXT);
INSERT INTO W1_LOT3 VALUES ('L1', 'Lotto uno'), ('L2', 'Lotto due');
CREATE TABLE W1_MAP3 (CODICE TEXT, DESCR TEXT);
INSERT INTO W1_MAP3 VALUES ('P1', 'Mappale uno'), ('P2', 'Mappale due');
CREATE TABLE W1_OPE3 (CODICE TEXT, DESCR TEXT);
INSERT INTO W1_OPE3 VALUES ('O1', 'Esterni'), ('O2', 'Interni');

-- The EPU of the bill: a chapter (level 0), a group (level 1), items (level 2).
CREATE TABLE W1_EPU1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, ESTESA TEXT,
                      UM TEXT, PREZZO REAL, VALIDITA DATETIME, QH REAL, PERC_INCIDENZA REAL, PERC_SICUREZZA REAL);
INSERT INTO W1_EPU1 VALUES
  ('M', 'M', 0, 'MURATURE', 'Murature', 'Opere murarie', '', 0, NULL, 0, 0, 0),
  ('M.1', 'M.01', 1, 'Muri', 'Muri', 'Muri portanti', '', 0, NULL, 0, 0, 0),
  -- character 31 becomes a degree sign, 17 and 21 blanks in the long text
  ('M.1.1', 'M.01.001', 2, 'Blocchi', 'Blocchi cls', 'in blocchi' || char(17) || 'di cls a 20' || char(31) || 'C', 'MQ', 40, '2006-01-01', 0, 0, 3),
  -- a unit the unit table does not have: no decimals known
  ('M.1.2', 'M.01.002', 2, 'Intonaco', 'Intonaco', 'intonaco civile', 'XX', 15, '2006-01-01', 0, 0, 1.5),
  ('P', 'P', 0, 'PAVIMENTI', 'Pavimenti', 'Pavimenti', '', 0, NULL, 0, 0, 0),
  ('P.1', 'P.01', 1, 'Gres', 'Gres', 'Pavimento in gres', 'MQ', 45, '2006-01-01', 0, 0, 2);
CREATE TABLE W1_UME1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER);
INSERT INTO W1_UME1 VALUES ('MQ', 'm2', 2);
-- The price classes of the EPU and their prices: M.1.2 has none of class R.
CREATE TABLE W1_CLE1 (CODICE TEXT, DESCR TEXT);
INSERT INTO W1_CLE1 VALUES ('R', 'Ribassato'), ('S', 'Scontato');
CREATE TABLE W1_PRE1 (ARTICOLO TEXT, CLASSE TEXT, PREZZO REAL);
INSERT INTO W1_PRE1 VALUES ('M.1.1', 'R', 36), ('M.1.1', 'S', 30), ('M.1.2', 'S', 12);

-- The accounting book: its lines and its measurement rows by SAL; the line
-- of W1 met again in SAL 2 is a bill item of its own.
CREATE TABLE W1_LIBR (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, ARTICOLO TEXT, TOT_MISURE REAL,
                      DATA_RILEV DATETIME);
INSERT INTO W1_LIBR VALUES ('L1', 'P1', 'O1', 1, 'M.1.1', 20, '2006-11-06');
CREATE TABLE W1_MISULIB (SAL INTEGER, LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, RIGA INTEGER,
                         COMMENTO TEXT, SIMILI TEXT, LUNGHEZZA TEXT, ALTEZZA TEXT, SPESSORE TEXT, TIPOCOM INTEGER);
INSERT INTO W1_MISULIB VALUES
  (2, 'L1', 'P1', 'O1', 1, 1, 'Secondo SAL', '1', '5', '2', '', 0),
  (1, 'L1', 'P1', 'O1', 1, 1, 'Primo SAL', '1', '10', '2', '', 0);
