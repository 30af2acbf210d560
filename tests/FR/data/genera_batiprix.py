#!/usr/bin/python3
"""Writes the small hand-made Batiprix edition of the French tests.

The folder batiprix/ holds the twelve '|'-separated ".seq" tables
(Windows-1252, line ends mixed on purpose: CR LF, LF, CR) and two edition
manifests (UTF-8 XML): "manifest-batiprix2012.xml", with two lots and the
full base, and "manifest-batiprix2013.xml", a second edition whose second lot
names a trade the folder lacks. Each record is listed with the rule it
exercises. Run it from anywhere; the outputs land beside it and are committed.
"""
import os

QUI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "batiprix")


def scrivi(nome, righe, fine="\r\n"):
    """One record per line; `fine` is the line end, or a list of them."""
    testo = ""
    for i, r in enumerate(righe):
        testo += "|".join(r) if isinstance(r, tuple) else r
        testo += fine[i % len(fine)] if isinstance(fine, list) else fine
    with open(os.path.join(QUI, nome), "wb") as f:
        f.write(testo.encode("cp1252"))


os.makedirs(QUI, exist_ok=True)

# CE: 0 trade, 1 label, 2 workshop rate, 3 site rate, 4 labour coefficient,
# 5 (not read), 6 overheads coefficient, 7 profit coefficient.
scrivi("CE.seq", [
    ("01", "Gros oeuvre", "40.5", "35", "1.35", "x", "1.15", "1.05"),  # lot 1: 15 % and 5 %
    ("02", "Charpente", "42", "38", "1.4", "x", "1.2", "1.1"),         # lot 1: 20 % and 10 %
    ("03", "Couverture", "39", "36", "1.3", "x", "1.1", "1"),          # lot 2 only; profit 0 %
])  # CR LF

# MATE_FAMI: 0 family, 1 parent, 2 label, 3 level, 4 label flag.
scrivi("MATE_FAMI.seq", [
    ("M1", "", "Mat\u00e9riaux gros oeuvre", "1", "0"),  # level 1: super-chapter
    ("M10", "M1", "B\u00e9tons", "2", "0"),            # level 2: chapter
    ("M100", "M10", "B\u00e9tons pr\u00eats", "3", "0"),  # level 3: sub-chapter
    ("M1000", "M100", "B\u00e9ton C25", "4", "0"),      # level 4: the parent label of its families
    ("M10000", "M1000", "dos\u00e9 350", "5", "1"),     # flag 1: its label goes in the description
    ("M10001", "M1000", "vrac", "5", "0"),               # flag 0: no family label
    ("M2000", "M100", "Divers", "5", "0"),               # parent not level 4: two blanks before the text
], fine="\r")

# MATE: 0 key, 1 family, 2 item code, 3 unit, 4 label, 5 kind, 6 price, 7 date.
scrivi("MATE.seq", [
    ("MA1", "M10000", "MAT001", "m3", "B\u00e9ton C25 & co", "1", "95.5", "01/01/2012"),  # kind 1 -> 2
    ("MA2", "M10001", "MAT002", "t", "Sable", "2", "12", "15/03/2012"),                 # kind 2 -> 3
    ("MA3", "M2000", "MAT003", "u", "Cheville", "9", "0.35", "20/06/2012"),             # unknown kind -> 0
    ("MA4", "M10000", "OUV002", "kg", "Acier HA", "3", "1.2", "01/02/2012"),            # code of work W2
    ("ma1", "M10000", "MAT005", "m3", "B\u00e9ton minuscule", "1", "90", "01/01/2012"),  # key differs in case only
], fine="\n")

scrivi("MATE_GENR.seq", [("G1", "Genre unique")])  # loaded, never read

# OUVR_FAMI: 0 family, 1 trade, 2 parent ("-1" at the top), 3 label, 4 level.
scrivi("OUVR_FAMI.seq", [
    ("F01", "01", "-1", "Ma\u00e7onnerie", "2"),       # chapter; super-chapter "_01"
    ("F011", "01", "F01", "Murs", "3"),                 # sub-chapter
    ("F0111", "01", "F011", "Murs en blocs", "4"),      # family of works: label and text
    ("F02", "02", "-1", "Charpente bois", "2"),
    ("F021", "02", "F02", "Fermes", "3"),
    ("F0211", "02", "F021", "SANS OBJET", "4"),         # a label that counts as empty
    ("F03", "03", "-1", "Couverture tuiles", "2"),      # lot 2: absent from lot 1's document
    ("F031", "03", "F03", "Tuiles", "3"),
    ("F0311", "03", "F031", "Tuiles terre cuite", "4"),
], fine=["\r\n", "\n", "\r"])

scrivi("TEXT_FAMI.seq", [
    ("F01", "Texte de la ma\u00e7onnerie"),
    ("F0111", "Murs porteurs en blocs b\u00e9ton"),
    ("F0211", "sans objet"),  # empty in the description, whatever its case
])
scrivi("TEXT_CE.seq", [
    ("01", "Travaux de gros oeuvre"),
    ("02", "Charpente et ossature"),
], fine="\n")

# OUVR_OUVR: 0 key, 1 family, 2 code, 3 has sub-works, 4 unit, 5 short,
# 6 long, 7-8 (not read), 9 hours on site, 10 hours in the workshop,
# 11 price, 12 date.
scrivi("OUVR_OUVR.seq", [
    ("W1", "F0111", "OUV001", "True", "m2", "Mur bloc 20", "Mur en blocs de 20 cm", "x", "x", "0.8", "", "85.4", "01/01/2012"),  # W3 before its turn
    ("W2", "F0111", "OUV002", "0", "m2", "Enduit", "Enduit ciment", "x", "x", "0.5", "0.25", "22", "02/01/2012"),  # code of material MA4; both rates
    ("W3", "F0111", "OUV003", "False", "u", "Linteau", "Linteau b\u00e9ton", "x", "x", "", "0", "40", "03/01/2012"),  # no hours; sub-works ignored
    ("W4", "F0211", "OUV004", "0", "m3", "Ferme", "Ferme bois", "x", "x", "", "1.5", "310", "04/01/2012"),  # trade 02, SANS OBJET family
    ("W5", "F0311", "OUV005", "0", "m2", "Tuile", "Tuile terre cuite", "x", "x", "0.3", "", "45", "05/01/2012"),  # trade 03: lot 2 only
], fine="\n")

# OUVR_LIST_MAT: 0 work, 1 material, 2 quantity.
scrivi("OUVR_LIST_MAT.seq", [
    ("W1", "MA2", "0.125"),  # sorted after MA1 although written first
    ("W1", "MA1", "0.2"),
    "",                      # an empty line between records
    ("W1", "MAX", "1"),      # a material that does not exist: no row
    ("W2", "MA2", "10"),
    ("W5", "MA3", "12"),
], fine=["\r\n", "\n"])

# OUVR_COMPO: 0 work, 1 sub-work, 2 quantity.
scrivi("OUVR_COMPO.seq", [
    ("W1", "W3", "2.5"),  # imports W3 at this reference
    ("W1", "W9", "1"),    # a work that does not exist: no row
    ("W3", "W2", "1"),    # W3 says it has no sub-works: ignored
])

# MACR_MACR: 0 macro, 1 work family, 2 code, 3 unit, 4 date, 5 (not read),
# 6 short, 7 and 8 long, 9 price. MACR_OUVR: 0 macro, 1 work, 2 quantity.
scrivi("MACR_MACR.seq", [
    ("MC1", "F0111", "MAC001", "m2", "01/01/2012", "x", "Mur complet", "Mur complet", "enduit deux faces", "150"),
])
scrivi("MACR_OUVR.seq", [
    ("MC1", "W2", "2"),
    ("MC1", "W5", "1"),
    ("MC1", "W1", "1"),
], fine="\n")


def manifesto(nome, titre, debut, fin, lotti, commento):
    x = '<?xml version="1.0" encoding="UTF-8"?>\n<batiprix>\n'
    x += "  <edition><titre>%s</titre><date_debut>%s</date_debut><date_fin>%s</date_fin></edition>\n" % (
        titre, debut, fin)
    x += "  <commentaire><![CDATA[%s]]></commentaire>\n  <lots>\n" % commento
    for libelle, ce in lotti:
        x += "    <lot><libelle>%s</libelle>" % libelle
        for code, etichetta in ce:
            if etichetta:
                x += '<ce code="%s"><libelle>%s</libelle></ce>' % (code, etichetta)
            else:
                x += '<ce code="%s"/>' % code
        x += "</lot>\n"
    x += "  </lots>\n</batiprix>\n"
    with open(os.path.join(QUI, nome), "wb") as f:
        f.write(x.encode("utf-8"))


# Two lots and the full base, which the list offers as
# "Base chiffrage rapide offerte" since both lots are offered.
manifesto("manifest-batiprix2012.xml", "Batiprix 2012", "01/01/2012", "31/12/2012", [
    ("LOT 1", [("01", "Gros \u0153uvre"), ("02", "Charpente &amp; bois")]),
    ("LOT 2", [("03", "Couverture")]),
    ("BASE COMPLETE", [("01", ""), ("02", ""), ("03", "")]),
], "{\\rtf1\\ansi Edition \\b 2012\\b0 .\\par}\r\nDeuxi\u00e8me ligne")

# A second edition: its package PLOMBERIE names trade 04, which the folder
# lacks, so it is not offered, nor is the full base. Its names hold no blank,
# so that the registry-wide tests can name a package as a driver option.
manifesto("manifest-batiprix2013.xml", "Batiprix 2013", "01/01/2013", "31/12/2013", [
    ("GROS-OEUVRE", [("01", "Gros \u0153uvre")]),
    ("PLOMBERIE", [("04", "Plomberie")]),
    ("BASE COMPLETE", [("01", ""), ("04", "")]),
], "Edition 2013")
