"""Writes a small knowledge base with python3-dbf, a DBF writer independent of ours.

Usage: pybase.py NAME "FIELD TYPE(LEN); ..."  (the field list in the table's order)
The base holds three questions: 1 branches to 2 on yes and to 3 on no; 1 has a yes text,
2 a help text; texts in code page 850.
"""
import sys

import dbf

name, layout = sys.argv[1], sys.argv[2]
table = dbf.Table(name + '.dbf', layout, dbf_type='db3', codepage='cp850')
table.open(dbf.READ_WRITE)
table.append({'frage': 'Ist es groß?', 'verzja': True, 'nvja': 2, 'verznein': True,
              'nvnein': 3, 'antwja': 'Gut, dann weiter.'})
table.append({'frage': 'Zweite Frage', 'hilfef': 'Hilfe zur zweiten Frage', 'ausvja': 1,
              'ebene': 2})
table.append({'frage': 'Dritte Frage', 'ausvnein': 1, 'ebene': 2})
table.close()
