#!/usr/bin/python3
# Writes frammenti.bc3: a small FIEBDC-3 database for the drag fragments,
# each line commented with the rule it exercises. Windows-1252, CR LF.
righe = [
    ("~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\|ANSI|", "two price scopes"),
    ("~K|\\2\\2\\3\\2\\2\\2\\2\\EUR\\|", "prices with 2 decimals, quantities 3, amounts 2"),
    ("~C|R##||Obra & c\xeda|", "root chapter; '&' escaped in the fragment"),
    ("~C|C1#||Cap<1>|", "level-1 chapter; '<' escaped"),
    ("~C|C2#||Cap\xedtulo 2|", "second level-1 chapter"),
    ("~C|C11#||Sub 1.1|", "level-2 chapter"),
    ("~C|C111#||Nivel 3|", "level-3 chapter: not draggable"),
    ("~C|A|m2|Partida con an\xe1lisis|0\\0|010124|0|", "decomposed item under C11#"),
    ("~C|B|kg|Cemento|10\\20|", "simple component"),
    ("~C|C|h|Oficial|4.5\\5|", "simple component"),
    ("~C|AUX|u|Auxiliar|0\\0|", "decomposed component inside A"),
    ("~C|S|u|Simple|9.75\\10.5|", "plain item: the last scope 10.5 is kept"),
    ("~C|%|%|Costes indirectos|0|", "the percentage concept"),
    ("~C|BUCLE|u|Bucle|0|", "a decomposition that contains itself"),
    ("~C|ABCDEF$|m2|Muro|", "parametric family"),
    ("~P|ABCDEF$|\\Espesor\\fino\\grueso\\\\Tipo\\macizo\\hueco\\", "parameters A and B"),
    ("%E=(%A=2)&(%B=1)", "excludes the combination ba"),
    ("\\RESUMEN\\\"Muro \"+$A+\" de ladrillo\"\\", "summary with the option text"),
    ("B:%A*2", "quantity from option A"),
    ("C:1.5", "fixed quantity"),
    ("|", "end of the description"),
    ("~D|R##|C1#\\1\\1\\C2#\\1\\1\\|", "root holds two chapters"),
    ("~D|C1#|C11#\\1\\1\\S\\1\\1\\|", "C1# holds a sub-chapter and S"),
    ("~D|C11#|A\\1\\1\\C111#\\1\\1\\|", "C11# holds A and a level-3 chapter"),
    ("~D|C2#|ABCDEF$\\1\\1\\BUCLE\\1\\1\\|", "C2# holds the family and the loop"),
    ("~D|A|B\\1\\2\\AUX\\1\\0.5\\%\\1\\0.03\\|", "two components and a bare percentage"),
    ("~D|AUX|C\\1\\3\\|", "AUX is priced from its own decomposition"),
    ("~D|BUCLE|B\\1\\1\\BUCLE\\1\\1\\|", "loops into itself"),
    ("~T|S|Texto largo de S, m\xe1s de una l\xednea|", "the whole long text is carried"),
]
with open("frammenti.bc3", "wb") as f:
    for testo, _ in righe:
        f.write(testo.encode("cp1252") + b"\r\n")
