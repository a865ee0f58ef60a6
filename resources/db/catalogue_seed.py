#!/usr/bin/env python3
"""Rewrites the duty rates of seed.sql from the catalogue table (a TSV file with the columns
Type, Subtype, Name, Summa, SummaPro, PerUnit, Min, Max, Condition, PayerType, Source,
Verified). Rows keep their GUIDs by position; the types, subtypes and details rows of the
seed stay as they are.

    resources/db/catalogue_seed.py CATALOGUE.tsv resources/db/seed.sql

A rate not yet checked against the official text of the Tax Code says so first in its notes,
so that whoever reads the rate sees it."""
import csv
import re
import sys
from decimal import Decimal

COLUMNS = ['GUID', 'Type', 'Subtype', 'Name', 'Summa', 'SummaPro', 'PerUnit', 'Min', 'Max', 'Condition',
           'Тип плательщика', 'Notes', 'DateCreate', 'DateEditing']
STAMP = '2026-12-15T00:00:00'


def text(value):
    # One statement a line: a line break inside a value is spelled char(10).
    if value == '':
        return 'NULL'
    return ' || char(10) || '.join("'" + part.replace("'", "''") + "'" for part in value.split('\n'))


def amount(value):
    # Money is stored in ten-thousandths, exactly.
    if value == '':
        return 'NULL'
    scaled = Decimal(value.replace(' ', '').replace(',', '.')) * 10000
    if scaled != scaled.to_integral_value():
        raise ValueError(f'more than four decimals: {value}')
    return str(int(scaled))


def notes(source, verified):
    lines = []
    if 'не сверено' in verified.lower():
        mark = re.sub(r'^\s*не сверено\s*:?\s*', '', verified, flags=re.IGNORECASE)
        lines.append('Не сверено с официальным текстом: ' + mark)
    if source:
        lines.append('Источник: ' + source)
    if verified and 'не сверено' not in verified.lower():
        lines.append('Сверка: ' + verified)
    return '\n'.join(lines)


def main(tsv_path, seed_path):
    with open(tsv_path, encoding='utf-8', newline='') as f:
        rows = list(csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE))
    seed = open(seed_path, encoding='utf-8').read().split('\n')
    seed = [line.replace('say so in their Condition.', 'say so first in their Notes.') for line in seed]
    insert = 'INSERT INTO "main" '
    old = [line for line in seed if line.startswith(insert)]
    guids = [re.search(r"VALUES \('(\{[0-9A-F-]+\})'", line).group(1) for line in old]
    if len(guids) < len(rows):
        raise SystemExit(f'{len(rows)} rates but only {len(guids)} GUIDs in the seed; add GUIDs first')
    names = ', '.join('"' + c + '"' for c in COLUMNS)
    new = []
    for guid, r in zip(guids, rows):
        values = [text(guid), text(r['Type']), text(r['Subtype']), text(r['Name']), amount(r['Summa']),
                  amount(r['SummaPro']), text(r['PerUnit']), amount(r['Min']), amount(r['Max']),
                  text(r['Condition']), text(r['PayerType']), text(notes(r['Source'], r['Verified'])),
                  text(STAMP), text(STAMP)]
        new.append(f'{insert}({names}) VALUES ({", ".join(values)});')
    first = seed.index(old[0])
    out = [line for line in seed if not line.startswith(insert)]
    out[first:first] = new
    with open(seed_path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
