#!/usr/bin/env python3
"""Writes the statements that follow a paid duty as plain RTF that any word processor opens.

    python3 resources/make_statements.py

writes resources/vozvrat.rtf (the application for a refund of the duty) and
resources/zachet.rtf (the application for an offset of the duty). The files are committed; the
build only copies them beside the program. The journal fills them from one of its entries:

    #S_TO#        whom the application goes to          #S_PAYER#      the payer's name
    #S_ADDRESS#   the payer's address                   #S_INN#        the payer's ИНН and КПП
    #S_DOC#       the payment document, its number and date
    #S_PAID#      the duty paid, in figures             #S_PAIDWORDS#  the same in words
    #S_COURT#     the court                             #S_CASE#       the case
    #S_GROUND#    the ground, with its article          #S_SHARE#      the share given back
    #S_SUM#       the amount asked for, in figures      #S_SUMWORDS#   the same in words
    #S_ACCOUNT#   the payer's account and bank for the refund
    #S_TARGET#    what the duty is to be offset against  #S_DATE#       the day of the application
"""

import os

from make_templates import esc

HERE = os.path.dirname(os.path.abspath(__file__))


def par(text, align='l', b=False, fs=24, before=0, after=120, indent=0):
    q = {'l': '\\ql', 'r': '\\qr', 'c': '\\qc', 'j': '\\qj'}[align]
    body = esc(text)
    if b:
        body = '{\\b ' + body + '}'
    return '\\pard%s\\sb%d\\sa%d\\fi%d\\f0\\fs%d %s\\par\n' % (q, before, after, indent, fs, body)


def document(paragraphs):
    head = ('{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}'
            '\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\n')
    return head + ''.join(paragraphs) + '}\n'


def header():
    return [
        par('#S_TO#', align='r', after=0),
        par('от #S_PAYER#', align='r', after=0, before=120),
        par('адрес: #S_ADDRESS#', align='r', after=0),
        par('ИНН/КПП: #S_INN#', align='r', after=360),
    ]


def vozvrat(path):
    body = header() + [
        par('ЗАЯВЛЕНИЕ', align='c', b=True, after=0, fs=28),
        par('о возврате государственной пошлины', align='c', b=True, after=360),
        par('#S_DOC# уплачена государственная пошлина в сумме #S_PAID# (#S_PAIDWORDS#) '
            'за рассмотрение дела #S_CASE#; суд: #S_COURT#.', align='j', indent=709),
        par('Основание возврата: #S_GROUND#.', align='j', indent=709),
        par('На основании статьи 333.40 Налогового кодекса Российской Федерации прошу вернуть '
            '#S_SHARE# государственной пошлины в сумме #S_SUM# (#S_SUMWORDS#) '
            'на счет: #S_ACCOUNT#.', align='j', indent=709),
        par('Приложения: подлинник платежного документа об уплате государственной пошлины; '
            'копия судебного акта, являющегося основанием для возврата.', align='j', indent=709, before=240),
        par('#S_DATE#', before=480, after=0),
        par('_________________ / #S_PAYER# /', align='r', before=0),
    ]
    with open(path, 'w', encoding='ascii', newline='\r\n') as f:
        f.write(document(body))


def zachet(path):
    body = header() + [
        par('ЗАЯВЛЕНИЕ', align='c', b=True, after=0, fs=28),
        par('о зачете государственной пошлины', align='c', b=True, after=360),
        par('#S_DOC# уплачена государственная пошлина в сумме #S_PAID# (#S_PAIDWORDS#) '
            'по делу #S_CASE#; суд: #S_COURT#.', align='j', indent=709),
        par('Основание зачета: #S_GROUND#.', align='j', indent=709),
        par('Прошу зачесть уплаченную государственную пошлину в сумме #S_SUM# (#S_SUMWORDS#) '
            'в счет государственной пошлины, подлежащей уплате #S_TARGET#.', align='j', indent=709),
        par('Приложения: подлинник платежного документа об уплате государственной пошлины; '
            'копия определения суда, являющегося основанием для зачета.', align='j', indent=709, before=240),
        par('#S_DATE#', before=480, after=0),
        par('_________________ / #S_PAYER# /', align='r', before=0),
    ]
    with open(path, 'w', encoding='ascii', newline='\r\n') as f:
        f.write(document(body))


if __name__ == '__main__':
    vozvrat(os.path.join(HERE, 'vozvrat.rtf'))
    zachet(os.path.join(HERE, 'zachet.rtf'))
