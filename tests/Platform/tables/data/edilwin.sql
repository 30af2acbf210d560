-- An Access-shaped price list (the EdilWin layout) for the table tests:
-- items, units and prices, with accented texts, a Null and a memo column.
CREATE TABLE VoceFinita (
  lIDVoce INTEGER PRIMARY KEY,
  sSiglaTot VARCHAR(100),
  sDesRidotta VARCHAR(250),
  sDesEstesa MEMO,
  lIDUdM INTEGER,
  dData DATETIME,
  bAttiva YESNO
);
INSERT INTO VoceFinita VALUES
  (1, 'A001', 'OPERE EDILI', 'Opere edili e affini', 0, '2007-01-15', 1),
  (2, 'A001     01', 'Scavi', 'Scavo a sezione obbligata', 1, '2007-01-15 08:30:00', 1),
  (3, 'A001     01 01', 'Scavo in terra', 'Scavo in terra di qualsiasi natura, è compreso il trasporto', 2, NULL, 0),
  (4, 'a001     01 02', 'scavo in roccia', 'Scavo in roccia da mina', 2, NULL, 0),
  (5, 'É002', 'Élite', 'Voce con accento iniziale', 0, NULL, 1),
  (6, 'E002', 'Elite', 'Voce senza accento', 0, NULL, 1);
CREATE TABLE UdM (lIDUdM INTEGER, sSigla VARCHAR(5), sDes VARCHAR(50));
INSERT INTO UdM VALUES (1, 'm3', 'metri cubi'), (2, 'm²', 'metri quadrati'), (3, NULL, 'senza sigla');
CREATE TABLE PrezzoVoceFin (lIDVoce INTEGER, lIDListino INTEGER, cPrezzo CURRENCY);
INSERT INTO PrezzoVoceFin VALUES (3, 1, 12.5), (3, 2, 13.75), (4, 1, 40), (6, 2, 0.001);
