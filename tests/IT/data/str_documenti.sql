-- An STR database with several documents, for the listing of the tree.
-- The table names are what tells the documents apart: <prefix>_<kind><code>.

-- The database's own lists of works and price lists give the labels.
-- Codes are compared whole: the price list "1" does not take the label of "11".
CREATE TABLE COMUNI_TLISTINI (CODICE TEXT, DESCR TEXT);
INSERT INTO COMUNI_TLISTINI VALUES ('11', 'Listino undici'), ('1', 'Listino uno');
CREATE TABLE COMUNI_LAVORI (CODICE TEXT, DESCR TEXT, ESTESA TEXT, COMUNE TEXT, PROV TEXT, RAGSOC TEXT);
INSERT INTO COMUNI_LAVORI VALUES ('W10', 'Altro lavoro', '', '', '', ''), ('W1', 'Scuola', '', '', '', '');

-- Price lists: the rows and the units of list 1 make one document; the
-- program's working copies (kind TMP) are not documents.
CREATE TABLE LISTINO_LIS1 (CODICE TEXT);
CREATE TABLE LISTINO_UML1 (CODICE TEXT);
CREATE TABLE LISTINO_TMP9 (CODICE TEXT);
-- a price list without a label is shown by its code
CREATE TABLE LISTINO_LIS7 (CODICE TEXT);

-- Works W1: its bills are the CMP tables whose code is a row of W1_COMPUTI
-- (CMP8 is not); its book has measurement rows, so it has an accounting.
CREATE TABLE W1_COMPUTI (CODICE TEXT, EPUCOR TEXT);
INSERT INTO W1_COMPUTI VALUES ('3', '1'), ('4', '1');
CREATE TABLE W1_CMP3 (LOTTO TEXT);
CREATE TABLE W1_CMP4 (LOTTO TEXT);
CREATE TABLE W1_CMP8 (LOTTO TEXT);
CREATE TABLE W1_MISULIB (SAL INTEGER);
INSERT INTO W1_MISULIB VALUES (1), (2);
-- EPUs of W1: labels from its TABEPU; one without a row there keeps an empty label
CREATE TABLE W1_EPU1 (CODICE TEXT);
CREATE TABLE W1_EPU2 (CODICE TEXT);
CREATE TABLE W1_TABEPU (CODICE TEXT, DESCR TEXT);
INSERT INTO W1_TABEPU VALUES ('1', 'Elenco scuola');

-- Works W2 has no label anywhere: its bills are listed by the works code and
-- the bill code (CMP6 is not in W2_COMPUTI); its book has a single row.
CREATE TABLE W2_COMPUTI (CODICE TEXT, EPUCOR TEXT);
INSERT INTO W2_COMPUTI VALUES ('5', '5');
CREATE TABLE W2_CMP5 (LOTTO TEXT);
CREATE TABLE W2_CMP6 (LOTTO TEXT);
CREATE TABLE W2_MISULIB (SAL INTEGER);
INSERT INTO W2_MISULIB VALUES (1);
-- an EPU of a works without TABEPU is labelled by its code
CREATE TABLE W2_EPU5 (CODICE TEXT);

-- a table without a prefix is no document
CREATE TABLE VARIE (X TEXT);
