-- A small Volare database, shaped as the importer's statements expect it.
-- Tests run it through the SQLite ODBC driver into a fresh database; each
-- statement ends with ";" at the end of its line. Accented letters are
-- written with CHAR(), so the database holds them as SQLite's UTF-8.
CREATE TABLE TB1_CLAS (CLAS1_COD INTEGER, CLAS1_ABR TEXT);
CREATE TABLE TB1_UNIM (UNIM1_COD INTEGER, UNIM1_ABR TEXT);
CREATE TABLE TV1_ESTR (ESTR1_COD INTEGER, ESTR1_NOM TEXT, ESTR1_WBS INTEGER, ESTR1_NIV_ITEM INTEGER);
CREATE TABLE TB2_OBRA (OBRA2_COD INTEGER, OBRA2_TIPO INTEGER, OBRA2_COD_OBRA TEXT, OBRA2_NOM TEXT, ESTR1_COD INTEGER, OBRA2_BASE INTEGER, REGI8_COD INTEGER);
CREATE TABLE TV1_ORCA (ORCA1_COD INTEGER, OBRA2_COD INTEGER, ORCA1_NOM TEXT, ORCA1_REGI_REF TEXT, ORCA1_MES_PRC TEXT);
CREATE TABLE TV1_ITOR (ITOR1_COD INTEGER, ITOR1_COD_ITEM TEXT, ITOR1_DES TEXT, OBRA2_COD INTEGER, CLAS1_COD INTEGER, UNIM1_COD INTEGER, NIVE1_COD INTEGER, ITOR1_PRC DECIMAL(30,9), ITOR1_PRC_COMTAXA DECIMAL(30,9));
CREATE TABLE TV1_PLOR (PLOR1_COD INTEGER, PLOR1_COD0 INTEGER, PLOR1_ORD INTEGER, ITOR1_COD INTEGER);
CREATE TABLE TV1_COMP (ITOR1_COD INTEGER, ITOR1_COD0 INTEGER, COMP1_COE FLOAT, OBRA2_COD INTEGER);
INSERT INTO TB1_CLAS VALUES (3, 'MO'), (8, 'MAT'), (51, 'SRV'), (99, 'XX');
INSERT INTO TB1_UNIM VALUES (1, 'm3'), (2, 'h'), (3, 'kg');
-- Structure of three levels, items at level 4; another of one level ("nível").
INSERT INTO TV1_ESTR VALUES (1, 'Padr' || CHAR(227) || 'o', 3, 4), (2, 'Simples', 1, 4);
INSERT INTO TV1_ESTR VALUES (3, 'Outra', 2, 4);
-- Budget 7 is converted; 9 has no compositions; 8 is of a kind not listed.
INSERT INTO TB2_OBRA VALUES (7, 1, 'OB7', 'Obra 7', 1, 0, 0), (8, 3, 'OB8', 'Modelo', 1, 0, 0), (9, 2, 'OB9', 'Obra 9', 2, 0, 0);
INSERT INTO TV1_ORCA VALUES (70, 7, 'Or' || CHAR(231) || 'amento 2012', 'SP', '05/2012'), (80, 8, 'Modelo', '', ''), (90, 9, 'Reforma', '', '');
-- The tree of budget 7: 01 > 01.01 > 01.01.01 > 01.01.01.01, and a loop 09 <-> 10.
INSERT INTO TV1_ITOR VALUES (100, '01', 'FUNDA' || CHAR(199, 213) || 'ES', 7, 0, 0, 1, 0, 0);
INSERT INTO TV1_ITOR VALUES (101, '01.01', 'Sapatas', 7, 0, 0, 2, 0, 0);
INSERT INTO TV1_ITOR VALUES (102, '01.01.01', 'Concreto', 7, 0, 0, 3, 0, 0);
INSERT INTO TV1_ITOR VALUES (103, '01.01.01.01', 'Detalhe', 7, 0, 0, 3, 0, 0);
INSERT INTO TV1_ITOR VALUES (104, '09', 'La' || CHAR(231) || 'o A', 7, 0, 0, 1, 0, 0);
INSERT INTO TV1_ITOR VALUES (105, '10', 'La' || CHAR(231) || 'o B', 7, 0, 0, 1, 0, 0);
INSERT INTO TV1_PLOR VALUES (1, NULL, 100, 100), (2, 1, 90, 101), (3, 2, 80, 102), (4, 3, 70, 103);
INSERT INTO TV1_PLOR VALUES (9, 10, 60, 104), (10, 9, 59, 105);
-- Compositions: C.001 under 01.01 (and again under 01, a later node: one item);
-- C.002 five levels down (only three are used); C.003 at the top (no path);
-- C.004 below the loop; c.000 in small letters under 01 (its rows sort last
-- in the database's order but it comes first in the list).
INSERT INTO TV1_ITOR VALUES (201, 'C.001', 'Sapata corrida', 7, 0, 1, 4, 0, 0);
INSERT INTO TV1_ITOR VALUES (200, 'C.002', 'Pilar', 7, 0, 1, 4, 0, 0);
INSERT INTO TV1_ITOR VALUES (202, 'C.003', 'Limpeza & <preparo>', 7, 0, 2, 4, 0, 0);
INSERT INTO TV1_ITOR VALUES (203, 'C.004', 'Item no la' || CHAR(231) || 'o', 7, 0, 2, 4, 0, 0);
INSERT INTO TV1_ITOR VALUES (204, 'c.000', 'Min' || CHAR(250) || 'sculas', 7, 0, 2, 4, 0, 0);
INSERT INTO TV1_PLOR VALUES (6, 2, 50, 201), (12, 1, 5, 201), (5, 4, 49, 200), (7, NULL, 48, 202), (11, 9, 47, 203), (13, 1, 46, 204);
-- Elementary items of several classes (8 -> 1, 3 -> 2, 99 -> 0, 51 -> 4).
INSERT INTO TV1_ITOR VALUES (301, 'E.001', 'Cimento', 7, 8, 3, 4, 12.5, 13);
INSERT INTO TV1_ITOR VALUES (302, 'E.002', 'Pedreiro', 7, 3, 2, 4, 20, 21);
-- 121 characters and a line break: cut in the brief text, whole in the long one.
INSERT INTO TV1_ITOR VALUES (303, 'E.003', 'Areia "fina" ' || CHAR(10) || 'lavada ' || replace(hex(zeroblob(48)), '0', 'x') || 'x' || ' fim', 7, 99, 1, 4, 0.75, 1);
INSERT INTO TV1_ITOR VALUES (304, 'E.004', 'Frete', 7, 51, 2, 4, 3, 3);
-- Not a component: under OUTRO; E.000 is placed twice in the tree, written once.
INSERT INTO TV1_ITOR VALUES (305, 'E.005', 'Pintura', 7, 8, 1, 4, 7.25, 8);
INSERT INTO TV1_ITOR VALUES (300, 'E.000', 'Prego', 7, 8, 3, 4, 0.1, 0.1);
INSERT INTO TV1_PLOR VALUES (20, 3, 3, 305), (21, 3, 2, 300), (22, 2, 1, 300);
-- Level 3 and not a component: not an item of the document.
INSERT INTO TV1_ITOR VALUES (306, '01.02', 'Grupo', 7, 0, 0, 3, 0, 0);
-- The rows: a composition inside a composition (C.001 uses C.002), a
-- coefficient with thousands, an element met again (E.001 in C.002).
INSERT INTO TV1_COMP VALUES (201, 301, 1234.5, 7), (201, 200, 2, 7), (201, 302, 0.25, 7);
INSERT INTO TV1_COMP VALUES (200, 301, 2, 7), (202, 303, 1, 7), (203, 302, 1, 7), (204, 304, 3, 7);
-- A row whose owner is not an item of the budget: reported and skipped.
INSERT INTO TV1_ITOR VALUES (400, 'X.900', 'Alheio', 9, 0, 0, 4, 0, 0);
INSERT INTO TV1_COMP VALUES (400, 301, 5, 7);
-- A row whose owner is in no table, and one whose component is in no table:
-- both reported by their keys.
INSERT INTO TV1_COMP VALUES (777, 301, 1, 7), (201, 999, 1, 7);
-- Budget 9: no compositions; its items all go under OUTRO.
INSERT INTO TV1_ITOR VALUES (500, 'R.001', 'Demoli' || CHAR(231) || CHAR(227) || 'o', 9, 8, 1, 4, 15, 15);
INSERT INTO TV1_ITOR VALUES (501, 'R.002', 'Entulho', 9, 51, 1, 4, 4.5, 4.5);
-- An item without a price: written with price 0.
INSERT INTO TV1_ITOR VALUES (502, 'R.003', 'Sem pre' || CHAR(231) || 'o', 9, 8, 1, 4, NULL, NULL);
