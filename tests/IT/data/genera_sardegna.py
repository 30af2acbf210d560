#!/usr/bin/python3
"""Writes the folder sardegna/ read by the Sardinia 2000 reader and driver
tests: text files in Windows-1252 with CR LF line ends, fields separated by
"§". Each line below is listed with the rule it exercises. Run it again only
when a fixture must change; the outputs are committed."""
import os
import shutil

QUI = os.path.dirname(os.path.abspath(__file__))
CARTELLA = os.path.join(QUI, "sardegna")

FILE = {
    # Section A: elementary costs.
    "A0101 NOLI.txt": [
        "Codice§Descrizione§Unità§Prezzo",            # heading lines are skipped
        "Regionale§§§",
        "A.0101§Operaio specializzato§ora§25.000",    # item: "." is the thousand separator
        "A.0200§Noli di autocarri§",                  # a parent: the next line's code has no "."
        "01)§portata 10 t§ora§40.000",                # sub-row A.0200.01 with the parent's text
        "02)§portata 20 t§ora§50.000",                # sub-row A.0200.02
        "A.0300§Oneri di sicurezza§%§5",              # percentage: note, no unit, price 0
        "A.0500§Sabbia lavata§",                      # a record whose text goes on ...
        "§di fiume§m3§30.000",                        # ... in a line beginning with "§"
        "A.0400§Ultimo record§m§1.500",               # the file's last record: read on its own, once
    ],
    # Letters of the extension in any case; after A0101 in name order.
    "A0102 TRASPORTI.TXT": [
        "A.0700§Trasporto a discarica§t§8.000",
    ],
    # Section B: analyses of semi-finished works.
    "B0201 MALTE.txt": [
        "codice§descrizione",                         # heading line
        "regionale",                                  # heading line
        "B.02",                                       # title line: the prefix of the codes below
        "1)§Malta cementizia",                        # analysis "1)" becomes B.02.1 ...
        "dosata a 300 kg",                            # ... its description goes on ...
        "§ -",                                        # ... up to this line
        "[A.0101] Operaio specializzato",             # a component already written: a reference row
        "§ora§2,5§§25.000",                           # unit, quantity, price
        "[X.9999] Cemento",                           # a component never written: a row of its own
        "§espr: 3*q§x§12.000",                        # an expression: quantity 3, unit q
        "§TRASPORTO",                                 # keyword row "[]TRASPORTO"
        "§PREZZO DA APPLICARE§§75.000§",              # the analysis price
        "§unità di misura dell'analisi: m3",          # the analysis unit ends the block
        "2)§Malta bastarda",                          # no rows, no price: price 0, no analysis
        "§ -",
        "§unità di misura dell'analisi: kg",
        "3)§Oneri",                                   # unit "%": the note, no unit, price 0
        "§ -",
        "§PREZZO DA APPLICARE§§3§",
        "§unità di misura dell'analisi: %",           # the file's last line is still read
    ],
    # Section D: analyses of finished works, referring to B items.
    "D0301 SCAVI.txt": [
        "codice§descrizione",
        "D.03.0001§Scavo a sezione aperta",
        "in terreno di qualsiasi natura",
        "§ -",
        "[B.02.1] Malta cementizia",                  # refers to the analysis of the B file
        "§m3§0,1§§75.000",
        "§PREZZO DA APPLICARE§§30.000§",
        "§unità di misura dell'analisi: m3",
    ],
    # Other initials are passed over.
    "C01.txt": ["C.0101§Mai letto§m§1"],
}

if os.path.isdir(CARTELLA):
    shutil.rmtree(CARTELLA)
os.makedirs(CARTELLA)
for nome, righe in FILE.items():
    with open(os.path.join(CARTELLA, nome), "wb") as f:
        f.write("\r\n".join(righe).encode("cp1252"))   # no line end after the last line
