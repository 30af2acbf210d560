#!/usr/bin/python3
"""Writes the small HTML pages of the Pavia chamber of commerce's price lists.

The pages follow the layouts the chamber published: the second half of 2013
one row per code inside the first TBODY, upper-case tags; the second half of
2012 a lower-case table whose cells hold one nobr or one span per printed
line, every four cells after the header one row of the list, whatever table
rows they lie in. Both UTF-8. Each row is listed with the rule it exercises. Run it from anywhere; the outputs land
beside it and are committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))
NBSP = "&nbsp;"


def scrivi(nome, righe, codifica="utf-8"):
    testo = "\r\n".join(righe) + "\r\n"
    with open(os.path.join(QUI, nome), "wb") as f:
        f.write(testo.encode(codifica))


# --- Second half of 2013 --------------------------------------------------

def riga2013(codice, descrizione, unita=NBSP, prezzo=NBSP):
    # The code cell ends with the code's anchor; the row's cells are on
    # lines of their own, the line ends are removed before reading.
    return ("<TR>\r\n<TD>%s<A NAME=\"aCod%s\"></A></TD>\r\n<TD>%s</TD>\r\n"
            "<TD align=\"center\">%s</TD>\r\n<TD align=\"right\">%s</TD>\r\n</TR>"
            % (codice, codice, descrizione, unita, prezzo))


PAGINA_2013 = [
    "<HTML><HEAD><META charset=\"utf-8\"><TITLE>Prezzario II semestre 2013</TITLE></HEAD><BODY>",
    "<TABLE border=\"1\">",
    "<TBODY>",
    # a header row holds TH: skipped
    "<TR><TH>Codice</TH><TH>Descrizione</TH><TH>U.M.</TH><TH>Prezzo</TH></TR>",
    # no ".": super-chapter, the capitals as title, the rest as long text
    riga2013("E", "OPERE EDILI Norme generali"),
    # one ".": chapter, two capital words as title, the rest as long text
    riga2013("E1.2", "OPERE MURARIE in genere"),
    # no unit, price "&nbsp;": a parent; its entity is cleaned by the pairs
    riga2013("E1.2.5", "Muratura di qualit&#224;"),
    # children: the parent's text in front; "12,345" rounds to 12.35
    riga2013("E1.2.5.a", "spessore 12 cm", "m\u00b2", "12,345"),
    # a price with thousands point and two decimals
    riga2013("E1.2.5.b", "spessore  25   cm", "m\u00b2", "1.234,56"),
    # a child's price longer than six characters without a point: 1234.50
    riga2013("E1.2.5.c", "spessore 38 cm", "m\u00b2", "1234,50"),
    # the unit "%": told in the text, no unit, price 0
    riga2013("E1.2.5.d", "oneri", "%", "10"),
    # a parent followed by a row of another code: written alone, price 0
    riga2013("E1.2.6", "Intonaco civile"),
    # a plain item (the closed parent's code is no longer open); unit "." is none
    riga2013("E1.2.7", "Tinteggiatura", ".", "4,20"),
    # a parent and a sub-parent: both texts lead the sub-parent's children
    riga2013("E1.2.8", "Massetto"),
    riga2013("E1.2.8.1", "armato"),
    riga2013("E1.2.8.1.a", "spessore 4 cm", "m\u00b2", "15"),
    # a child outside the sub-parent: only the parent's text
    riga2013("E1.2.8.2", "in sabbia", "m\u00b2", "9"),
    # a plain item with a coefficient: told in the text, price 0
    riga2013("E1.2.10", "Ricarico", "coef.", "1,10"),
    # a row whose text holds "TH" is no header; every character reference
    # is resolved, in the text and in the unit
    riga2013("E1.2.12", "METHANO THERMO &amp; C. &quot;tipo A&quot; caff&#233; &egrave; 90&deg; &#x2013; &frac12;",
             "m&sup3;", "3,00"),
    # a parent still open when the page ends: written alone
    riga2013("E1.2.11", "Ponteggi"),
    "</TBODY>",
    "</TABLE></BODY></HTML>",
]

scrivi("pavia2013.html", PAGINA_2013)


def pagina2013(righe):
    return ["<HTML><BODY><TABLE>", "<TBODY>"] + righe + ["</TBODY>", "</TABLE></BODY></HTML>"]


# a plain item whose price is no number: the run ends naming the row
scrivi("pavia2013_prezzo.html", pagina2013([
    riga2013("E1.2.7", "Tinteggiatura", "m\u00b2", "4,20"),
    riga2013("E1.2.9", "Ferro", "kg", "dieci"),
    riga2013("E1.2.10", "Rame", "kg", "7,00"),
]))

# seven items; the third row's end tag is missing: the page is refused,
# naming the line where the markup breaks, instead of losing rows
RIGHE_ROTTE = [riga2013("E1.2.%d" % i, "Voce %d" % i, "kg", "%d,00" % i) for i in range(1, 8)]
RIGHE_ROTTE[2] = RIGHE_ROTTE[2].replace("\r\n</TR>", "")
scrivi("pavia2013_rotta.html", pagina2013(RIGHE_ROTTE))


# --- Second half of 2012 --------------------------------------------------

def nobr(testo):
    return "<td><nobr>%s</nobr></td>" % testo


def span(*linee):
    return "<td>%s</td>" % "".join("<span>%s</span>" % l for l in linee)


def tr(*celle):
    return "<tr>" + "".join(celle) + "</tr>"


EURO = "(Euro&nbsp;)"

PAGINA_2012 = [
    "<html><head><meta charset=\"utf-8\"><title>Prezzario II semestre 2012</title></head><body>",
    "<table cellspacing=\"0\">",
    # before the header: ignored
    tr(nobr("Prezzario II semestre 2012")),
    # the four header cells, spread over two rows
    tr(nobr("CODICE"), nobr("DESCRIZIONE")),
    tr(nobr("U.M."), nobr("PREZZO")),
    # at the start of a group: passed over
    tr(nobr(EURO)),
    # spans after a nobr end the row; the group goes on in the next row.
    # No ".": super-chapter, line 1 in capitals as title, line 2 as long text
    tr(nobr("E"), span("OPERE EDILI", "Norme generali")),
    tr(nobr("&nbsp;"), nobr("&nbsp;")),
    # one ".", four characters, line 1 in capitals: chapter, lines 2 and 3 joined
    tr(nobr("E1.2"), span("OPERE MURARIE", "in genere", "e affini")),
    tr(nobr("&nbsp;"), nobr("&nbsp;")),
    # six characters: a sub-chapter with the same description
    tr(nobr("E10.10"), span("OPERE MURARIE", "in genere", "e affini")),
    tr(nobr("&nbsp;"), nobr("&nbsp;")),
    # a price column telling the currency: a parent, its lines joined by a blank
    tr(nobr("E1.2.5"), span("Muratura in mattoni", "pieni")),
    tr(nobr("&nbsp;"), nobr("(Euro&nbsp;al m\u00b2)")),
    # children: the parent's text in front; three lines joined by blanks
    tr(nobr("E1.2.5.a"), span("spessore 12 cm", "a una testa", "in malta")),
    tr(nobr("m\u00b2"), nobr("1.234,56")),
    # a nobr description keeps its first letter; two blanks become one;
    # a child's price longer than six characters without a point: 1234.50
    tr(nobr("E1.2.5.b"), nobr("spessore  25 cm"), nobr("m\u00b2"), nobr("1234,50")),
    # the unit "%": told in the text, no unit, price 0
    tr(nobr("E1.2.5.c"), nobr("oneri"), nobr("%"), nobr("10")),
    # a parent without children ...
    tr(nobr("E1.2.6"), nobr("Intonaco civile"), nobr("&nbsp;"), nobr(EURO)),
    # ... closed by a group with an empty code, which writes nothing else
    tr(nobr(""), nobr("nota"), nobr(""), nobr("")),
    # a plain item
    tr(nobr("E1.2.7"), nobr("Tinteggiatura"), nobr("m\u00b2"), nobr("4,20")),
    # a parent, a sub-parent and a child of both
    tr(nobr("E1.2.9"), nobr("Massetto"), nobr("&nbsp;"), nobr(EURO)),
    tr(nobr("E1.2.9.1"), nobr("armato"), nobr("&nbsp;"), nobr(EURO)),
    tr(nobr("E1.2.9.1.a"), nobr("spessore 4 cm"), nobr("m\u00b2"), nobr("15")),
    # always a parent, whatever its unit and price; still open at the end of
    # the page: written alone
    tr(nobr("B2.3.9"), nobr("Ponteggi"), nobr("m\u00b2"), nobr("5")),
    "</table>",
    "</body></html>",
]

scrivi("pavia2012.html", PAGINA_2012)


def pagina2012(righe):
    return (["<html><body>", "<table>", tr(nobr("CODICE"), nobr("DESCRIZIONE"), nobr("U.M."), nobr("PREZZO"))]
            + righe + ["</table>", "</body></html>"])


# a plain item whose price is no number: the run ends naming the row
scrivi("pavia2012_prezzo.html", pagina2012([
    tr(nobr("E1.2.7"), nobr("Tinteggiatura"), nobr("m\u00b2"), nobr("4,20")),
    tr(nobr("E1.2.8"), nobr("Ferro"), nobr("kg"), nobr("dieci")),
    tr(nobr("E1.2.9"), nobr("Rame"), nobr("kg"), nobr("7,00")),
]))

# seven items; the third description's nobr is not closed: the page is
# refused, naming the line where the markup breaks, instead of losing rows
RIGHE_ROTTE_2012 = [tr(nobr("E1.2.%d" % i), nobr("Voce %d" % i), nobr("kg"), nobr("%d,00" % i))
                    for i in range(1, 8)]
RIGHE_ROTTE_2012[2] = RIGHE_ROTTE_2012[2].replace("Voce 3</nobr>", "Voce 3", 1)
scrivi("pavia2012_rotta.html", pagina2012(RIGHE_ROTTE_2012))

# a page saved in Windows-1252, not UTF-8: its accented cells are read as
# such
scrivi("pavia2012_cp1252.html", pagina2012([
    tr(nobr("E1.2.7"), nobr("Tinteggiatura a pi\u00f9 mani"), nobr("m\u00b2"), nobr("4,20")),
    tr(nobr("E1.2.8"), nobr("Qualit\u00e0 \u00abextra\u00bb"), nobr("kg"), nobr("1.234,56")),
]), codifica="cp1252")
