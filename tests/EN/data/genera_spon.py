#!/usr/bin/python3
# Writes the two small Spon price books of spon/ (UTF-8 XML, as Spon ships
# them) and a file the reader must pass over. Each line says which rule of
# the books it exercises. Run from this folder: ./genera_spon.py
import os

CARTELLA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spon")

# (line, rule) pairs; the rule is only a comment here.
APPROSSIMATO = [
    ('<?xml version="1.0" encoding="utf-8"?>', "the declaration is not an element: passed over"),
    ("<library>", "no <isapproximate>: the library's rates are approximate (low/high pairs)"),
    ("<library_name>Approximate Estimating \u00a3</library_name>", "the super-chapter's text, UTF-8 pound sign"),
    ("<section>", ""),
    ("<section_name>D GROUNDWORK</section_name>", "chapter code: the text before the first blank, 'D'"),
    ("<subsection>", ""),
    ("<subsection_name>D20 Excavating and filling</subsection_name>", "sub-chapter code 'D20'"),
    ('<item level="1" rated="false"><item_description>Excavation</item_description></item>',
     "an unrated heading: number 1 used, no item; its text starts the items below"),
    ('<item level="2"><item_description>by machine</item_description><rate_columns/>'
     "<low_rate>10.00</low_rate><high_rate>15.125</high_rate></item>",
     "level 2: heading + blank + own text; price 1 the mean 12.5625 rounded to 12.56, prices 2 and 3 low and high"),
    ('<item level="3"><item_description>in rock &#x2013; hard</item_description><rate_columns/>'
     "<low_rate>20</low_rate><high_rate>30</high_rate></item>",
     "level 3: texts joined by ' - ' and a blank; the en dash reference becomes '-'"),
    ('<item level="4"><item_description>over 2&#x2009;m deep</item_description><rate_columns/>'
     "<low_rate> 1 </low_rate><high_rate>2</high_rate></item>",
     "level 4: texts 1, 2 and 4 (text 3 left out); a thin blank becomes a blank; blanks around a rate"),
    ("</subsection>", ""),
    ("<subsection>", ""),
    ("<subsection_name>D30 Piling</subsection_name>", "the second subsection skips one number: 5, not 4"),
    ('<item level="2"><item_description>Bored piles &amp; caps</item_description><rate_columns/>'
     "<low_rate>100</low_rate><high_rate>100</high_rate></item>",
     "level 2 without a new level-1 heading: the section's heading 'Excavation' stays; &amp; unescaped"),
    ("</subsection>", ""),
    ("</section>", ""),
    ("<section>", ""),
    ("<section_name>UNCODED</section_name>", "a name without blank: empty chapter code"),
    ("<subsection>", ""),
    ("<subsection_name>UNICLASS D20 Retaining walls</subsection_name>",
     "'UNICLASS D': the first 12 characters, 'UNICLASS D20', are the code; the counter restarts"),
    ('<item><item_description>Gabion wall</item_description><rate_columns/>'
     "<low_rate>40</low_rate><high_rate>60</high_rate></item>",
     "no level: a rated item written with its own text; code kept whole: 'UNICLASS D20.0001'"),
    ("</subsection>", ""),
    ("</section>", ""),
    ("</library>", ""),
]

COLONNE = [
    ('<?xml version="1.0" encoding="utf-8"?>', ""),
    ("<library>", ""),
    ("<isapproximate>false</isapproximate>", "labour, material and total columns"),
    ("<library_name>Prices for Measured Work</library_name>", ""),
    ("<section>", ""),
    ("<section_name>N10/11 FURNITURE</section_name>", "chapter code 'N10/11'"),
    ("<subsection>", ""),
    ("<subsection_name>N10/11 General fixtures</subsection_name>",
     "'N10/11' codes take 6 characters: 'N10/11.0002'"),
    ('<item level="1" rated="false"><item_description>Worktops</item_description></item>',
     "the heading of a new book: nothing of the previous book's texts is left"),
    ('<item level="2"><item_description>laminate&#x2019;s edge</item_description><rate_columns/>'
     "<pc_pounds></pc_pounds><labour_pounds>12.50</labour_pounds><material_pounds>7.25</material_pounds>"
     "<unit>m<sup>2</sup></unit><total_rate><b>19.75</b></total_rate></item>",
     "price 1 = labour + material; the unit loses its <sup> marks; no low/high prices carried from book 1"),
    ('<item level="2"><item_description>timber</item_description><rate_columns/>'
     "<pc_pounds>45.00</pc_pounds><labour_pounds>&#x2013;</labour_pounds><material_pounds>&#x2013;</material_pounds>"
     "<unit>nr</unit><total_rate><b>&#x2013;</b></total_rate></item>",
     "en dash rates count as empty; a dash total is no total: the PC sum, 45, is the price"),
    ('<item level="2"><item_description>stone ;  polished</item_description><rate_columns/>'
     "<pc_pounds></pc_pounds><labour_pounds>-</labour_pounds><material_pounds></material_pounds>"
     "<unit></unit><total_rate><b>-</b></total_rate></item>",
     "a labour rate that is only a dash and a dash total: price 0; ' ;' closes up; no unit carried over"),
    ('<item level="2"><item_description>&#x00A3; sundries</item_description><rate_columns/>'
     "<pc_pounds>3.00</pc_pounds><labour_pounds></labour_pounds><material_pounds></material_pounds>"
     "<unit>&#x00A3;</unit><total_rate><b>88.40</b></total_rate></item>",
     "no labour and material: the total 88.4 is the price (the PC sum only serves a zero total)"),
    ("</subsection>", ""),
    ("</section>", ""),
    ("</library>", ""),
]


def scrivi(nome, righe):
    with open(os.path.join(CARTELLA, nome), "w", encoding="utf-8", newline="\r\n") as f:
        for riga, _regola in righe:
            f.write(riga + "\n")


os.makedirs(CARTELLA, exist_ok=True)
# Found ignoring the case of the extension, read in sorted order.
scrivi("01_approximate.XML", APPROSSIMATO)
scrivi("02_columns.xml", COLONNE)
# Not a book: its extension is not ".xml".
with open(os.path.join(CARTELLA, "readme.txt"), "w", encoding="utf-8") as f:
    f.write("<library><library_name>not a book</library_name></library>\n")
