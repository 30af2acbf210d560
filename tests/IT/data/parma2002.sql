-- The Parma 2002 price list in its Access layout. Codes carry the price
-- list's prefix; the category code without it gives the three levels.
CREATE TABLE Listini (Id_Listino VARCHAR(10));
-- two price lists: the last prefix the first item holds is the one in use
INSERT INTO Listini VALUES ('2002'), ('2003');
CREATE TABLE Capitoli (Id_Capitolo VARCHAR(20), Nome_Capitolo VARCHAR(100), Testo_iniziale MEMO, Testo_finale MEMO);
INSERT INTO Capitoli VALUES ('2003/A', 'OPERE EDILI', 'Opere' || char(13,10) || 'edili', 'in genere');
CREATE TABLE SottoCapitoli (Id_SottoCapitolo VARCHAR(20), Nome_SottoCapitolo VARCHAR(100), Testo_iniziale MEMO, Testo_finale MEMO);
INSERT INTO SottoCapitoli VALUES ('2003/A01', 'SCAVI', 'Scavi', 'e rinterri');
CREATE TABLE Categorie (Id_Categoria VARCHAR(20), Nome_Categoria VARCHAR(100), Testo_iniziale MEMO, Testo_finale MEMO);
-- the control bytes 05 16 and 0E are removed from the texts
INSERT INTO Categorie VALUES ('2003/A01.02', 'A MANO' || char(5,22), 'Scavi' || char(14) || ' a mano', ''),
                             -- the category A01.03 has no record: no level, the IDs stay
                             ('2003/B01.01', 'ALTRO', 'Altro', '');
CREATE TABLE Voci (Id_Voce VARCHAR(30), Id_Categoria VARCHAR(20), Tipo_Voce INTEGER, Breve_descrizione_voce VARCHAR(100), Descrizione_Voce MEMO);
INSERT INTO Voci VALUES
  -- stored out of category order: the items are read sorted on the category
  ('2003/A.01.003', '2003/A01.03', 1, 'Scavo in roccia', 'Scavo in roccia compatta'),
  ('2003/A.01.001', '2003/A01.02', 1, 'Scavo', 'Scavo a sezione obbligata'),
  -- an item without sub-items and without article: an item with its texts alone
  ('2003/A.01.002', '2003/A01.02', 1, 'Vuota', 'Voce senza sottovoci');
CREATE TABLE sottoVoci (Id_Voce VARCHAR(30), Id_SottoVoce VARCHAR(30), Breve_descrizione_sottoVoce VARCHAR(100), Descrizione_sottoVoce MEMO);
INSERT INTO sottoVoci VALUES
  -- the sub-items of one item are written in code order wherever they stand;
  -- a short text equal to the item's (blanks aside) is taken alone
  ('2003/A.01.001', '2003/A.01.001.b', ' Scavo ', 'fino a 4 m'),
  ('2003/A.01.003', '2003/A.01.003.a', 'con martello', 'con martello demolitore'),
  -- the byte 85 is written as "à" by the list's substitution pairs; 06 goes
  ('2003/A.01.001', '2003/A.01.001.a', 'in terra', 'fino a 2 m, profondit' || char(8230) || char(6));
CREATE TABLE Articoli (Id_Articolo VARCHAR(30), "Unità_misura" VARCHAR(10), Prezzo_di_listino DOUBLE);
-- A.01.001.b has no article: no unit, price 0
INSERT INTO Articoli VALUES ('2003/A.01.001.a', 'm3', 10.5), ('2003/A.01.003.a', 'm3', 40);
