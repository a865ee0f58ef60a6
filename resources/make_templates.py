#!/usr/bin/env python3
"""Writes the payment document templates as plain RTF that any word processor opens.

    python3 resources/make_templates.py

writes resources/kvit3.rtf (the PD-4 receipt), resources/plat.rtf (the payment order, form
0401060), resources/rasch.rtf (the calculation sheet) and src/document/BuiltinReceipt.rtf (the sample receipt the program shows before its
first fill). The files are committed; the build only copies them. Edit this script and run it
again rather than editing the RTF by hand, so that the three stay consistent.

The placeholders (#1# .. #14#, #101# .. #107#, #SUM#, #SOMPR#, #STATUS#, #SUMBANK#, #SOMPRBANK#,
#QR#, and the order's #NUMBER#, #DATE#, #OPKIND#, #PRIORITY#, #UIN#, #BASIS#, #PERIOD#, #DOCNO#,
#DOCDATE#, #PAYERKS#, #PAYERNAME#, #PAYERINN#, #PAYERKPP#, the receipt's #DOCIDX#, and the calculation
sheet's #CASE#, #PRICE#, #RULES#, #EXPLAIN#, #SOURCE#, #SHEETDATE#) are written as one plain run of
text each: the fill finds them only when no formatting change splits them.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Sizes in twips (1/1440 inch); 1 mm = 56.7 twips.
A4_W, A4_H = 11906, 16838


# A paragraph that holds only a no-break space. Right after a table some layouts drop an empty
# paragraph and the space above the next one; a paragraph with a character keeps both.
SPACER = '\u00a0'


def mm(value):
    return int(round(value * 1440 / 25.4))


def esc(text):
    """Text as RTF: Windows-1251 bytes as \\'xx, the rest as \\uN?."""
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ch == '\n':
            out.append('\\line ')
        elif ch == '\u00a0':
            out.append('\\~')
        elif ord(ch) < 128:
            out.append(ch)
        else:
            try:
                b = ch.encode('cp1251')
                out.append("\\'%02x" % b[0])
            except UnicodeEncodeError:
                code = ord(ch)
                if code > 32767:
                    code -= 65536
                out.append('\\u%d?' % code)
    return ''.join(out)


# A run of text: (text, options) where options hold 'b' (bold), 'fs' (half-points), 'i'.
def run(text, b=False, fs=None, i=False):
    return (text, {'b': b, 'fs': fs, 'i': i})


class Cell:
    """One table cell: width in twips, paragraphs (each a list of runs), borders 'tblr'."""

    def __init__(self, width, paras=None, borders='', align='l', valign='t', fs=None, vmerge=None):
        self.width = width
        self.vmerge = vmerge  # 'first' starts a cell merged with those below, 'cont' continues it
        if paras is None:
            paras = [[]]
        elif isinstance(paras, str):
            paras = [[run(paras)]]
        elif isinstance(paras, tuple):
            paras = [[paras]]
        elif paras and isinstance(paras[0], tuple):
            paras = [paras]
        self.paras = paras
        self.borders = borders
        self.align = align
        self.valign = valign
        self.fs = fs


class Doc:
    def __init__(self, margins, font_size, header_y=709, footer_y=709):
        self.margins = margins  # left, right, top, bottom
        self.font_size = font_size  # half-points
        self.header_y = header_y
        self.footer_y = footer_y
        self.parts = []
        self.min_row = 0  # minimum height of the rows that name none

    def runs_rtf(self, runs, base_fs):
        out = []
        for text, o in runs:
            fmt = '\\f0\\fs%d' % (o['fs'] or base_fs)
            if o['b']:
                fmt += '\\b'
            if o['i']:
                fmt += '\\i'
            out.append('{%s %s}' % (fmt, esc(text)))
        return ''.join(out)

    def para(self, runs, align='l', fs=None, space_before=0, space_after=0, keep=False):
        if isinstance(runs, tuple):
            runs = [runs]
        if isinstance(runs, str):
            runs = [run(runs)]
        base = fs or self.font_size
        self.parts.append('\\pard\\plain\\q%s\\sb%d\\sa%d%s\\f0\\fs%d %s\\par\n' % (
            align, space_before, space_after, '\\keepn' if keep else '', base,
            self.runs_rtf(runs, base)))

    def row(self, cells, height=0, left=0, gap=57, keep=False):
        """One table row. `height` > 0 is a minimum height in twips."""
        rtf = ['\\trowd\\trgaph%d\\trleft%d\\trpaddl%d\\trpaddr%d\\trpaddfl3\\trpaddfr3' % (
            gap, left - gap, gap, gap)]
        height = height or self.min_row
        if height:
            rtf.append('\\trrh%d' % height)
        if keep:
            rtf.append('\\trkeep\\trkeepfollow')
        x = left
        for c in cells:
            x += c.width
            if c.vmerge:
                rtf.append('\\clvmgf' if c.vmerge == 'first' else '\\clvmrg')
            rtf.append('\\clvertal%s' % {'t': 't', 'c': 'c', 'b': 'b'}[c.valign])
            for side in 'tlbr':
                if side in c.borders:
                    rtf.append('\\clbrdr%s\\brdrs\\brdrw10' % side)
            rtf.append('\\cellx%d' % x)
        rtf.append('\n')
        for c in cells:
            base = c.fs or self.font_size
            for n, p in enumerate(c.paras):
                rtf.append('\\pard\\plain\\intbl\\q%s\\sb0\\sa0\\f0\\fs%d %s' % (
                    c.align, base, self.runs_rtf(p, base)))
                rtf.append('\\cell\n' if n == len(c.paras) - 1 else '\\par ')
        rtf.append('\\row\n')
        self.parts.append(''.join(rtf))

    def write(self, path):
        ml, mr, mt, mb = self.margins
        head = ('{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\n'
                '{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2 Times New Roman;}}\n'
                '{\\colortbl;\\red0\\green0\\blue0;}\n'
                '\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d'
                '\\headery%d\\footery%d\n'
                '\\sectd\\pgwsxn%d\\pghsxn%d\\marglsxn%d\\margrsxn%d\\margtsxn%d\\margbsxn%d'
                '\\headery%d\\footery%d\n'
                '\\plain\\f0\\fs%d\n') % (A4_W, A4_H, ml, mr, mt, mb, self.header_y,
                                         self.footer_y, A4_W, A4_H, ml, mr, mt, mb,
                                         self.header_y, self.footer_y, self.font_size)
        body = ''.join(self.parts)
        # The last paragraph must not end in \par, or word processors add an empty page.
        with open(path, 'w', encoding='ascii', newline='\r\n') as f:
            f.write(head + body + '\\pard\\plain\\f0\\fs4 \n}\n')


# ---------------------------------------------------------------------------------------------
# The receipt (PD-4): two halves, "ИЗВЕЩЕНИЕ" above and "КВИТАНЦИЯ" below.

def receipt_half(doc, modern, upper, widths):
    """Appends one half. `modern` gives today's tax form ПД-4сб (налог) with the payer's status
    and the payment QR code; otherwise the older ПД-4. `upper` picks the captions."""
    left_w, right_w = widths
    lab = 18 if modern else None   # label size
    val = 20 if modern else None   # value size
    small = 14 if modern else 18

    def L(text, borders=''):
        # The narrow left column: framed on the left and towards the rows.
        return Cell(left_w, [[run(text, b=True)]] if text else None, 'lr' + borders,
                    align='c', valign='t')

    # Between the part's name and "КАССИР" the left column is one cell: on today's form it
    # carries the payment QR code, centred.
    merged = [False]

    def M():
        if not modern:
            return L('')
        if merged[0]:
            return Cell(left_w, None, 'lr', vmerge='cont')
        merged[0] = True
        return Cell(left_w, [[run('#QR#')]], 'lr', align='c', valign='c', vmerge='first')

    # Rows a little taller than the text, as on the printed form.
    doc.min_row = 290 if modern else 0
    # The columns of the grid of amounts; every row that holds two fields splits at one of
    # their boundaries, so the whole form keeps to one grid of six columns.
    grid = [1350, 1700, 1150, 1150]
    grid.append(right_w - sum(grid))
    at2, at3, at4 = grid[0] + grid[1], sum(grid[:3]), sum(grid[:4])

    def split(at, first, second):
        return [M(), Cell(at, [first]), Cell(right_w - at, [second], 'r')]

    def lv(label, value, bold_value=True):
        return [run(label, fs=lab), run(' ', fs=lab), run(value, b=bold_value, fs=val)]

    # Row 1: index, the payer's status (field 101 of the tax form) and the form's name.
    top = 't'
    first_left = 'ИЗВЕЩЕНИЕ' if upper else ''
    if modern:
        doc.row([L(first_left, top),
                 Cell(at2, [lv('Индекс документа:', '#DOCIDX#')], top),
                 Cell(grid[2], [[run('(101) ', fs=small), run('#STATUS#', b=True, fs=val)]],
                      'tblr', align='c', valign='c'),
                 Cell(right_w - at3, [[run('Форма № ПД-4сб (налог)', fs=lab)]], top + 'r',
                      align='r')])
    else:
        doc.row([L(first_left, top),
                 Cell(at3, [lv('Индекс документа:', '#DOCIDX#')], top),
                 Cell(right_w - at3, [[run('Форма № ПД-4', fs=lab)]], top + 'r', align='r')])
    doc.row([M(), Cell(right_w, [lv('Наименование получателя платежа:', '#3#')], 'r')])
    if modern:
        doc.row(split(at3, lv('Налоговый орган*: ИНН', '#8#'), lv('КПП', '#9#')))
        doc.row([M(), Cell(right_w, [lv('Номер счета получателя платежа (казначейский счет):',
                                        '#5#')], 'r')])
    else:
        doc.row([M(), Cell(right_w, [lv('Налоговый орган*: ИНН', '#8#')], 'r')])
        doc.row([M(), Cell(right_w, [lv('Номер счета получателя платежа:', '#5#')], 'r')])
    doc.row([M(), Cell(right_w, [lv('Наименование банка:', '#4#')], 'r')])
    if modern:
        doc.row(split(at2, lv('БИК:', '#7#'), lv('Кор./сч. (ЕКС):', '#6#')))
    else:
        doc.row(split(at3, lv('БИК:', '#7#'), lv('КОРСЧЕТ:', '')))
    doc.row([M(), Cell(right_w, [lv('Наименование платежа:', '#12#')], 'r')])
    doc.row(split(at4, lv('Код бюджетной классификации:', '#10#'),
                  lv('Код ОКТМО:' if modern else 'Код ОКАТО:', '#11#')))
    doc.row([M(), Cell(right_w, [lv('Плательщик (Ф.И.О.):', '#101#')], 'r')])
    doc.row([M(), Cell(right_w, [lv('Адрес плательщика:', '#102#')], 'r')])
    if not modern:
        doc.row([M(), Cell(right_w, None, 'r')])
    doc.row(split(at2, lv('ИНН плательщика:', '#103#'),
                  lv('№ л/с плательщика:' if modern else '№ лицевого счета плательщика:', '#104#')))
    # The grid of amounts.
    heads = [[[run('Платеж', fs=small)], [run('по сроку', fs=small)]],
             [[run('Сумма налога (сбора)', fs=small)]], [[run('Пеня', fs=small)]],
             [[run('Штраф', fs=small)]], [[run('Итого к уплате', fs=small)]]]
    doc.row([M()] + [Cell(w, h, 'tblr', align='c', valign='c') for w, h in zip(grid, heads)])
    values = ['', '#SUM#', '', '', '#SUM#']
    doc.row([M()] + [Cell(w, [[run(v, b=modern, fs=val)]] if v else None, 'tblr', align='c',
                          valign='c') for w, v in zip(grid, values)], height=340)
    if modern:
        doc.row([M(), Cell(right_w, [lv('Сумма прописью:', '#SOMPR#')], 'r')])
    doc.row([L('КАССИР'), Cell(at4, [[run('Плательщик ', b=True, fs=lab),
                                       run('(подпись):', fs=lab)]]),
             Cell(right_w - at4, [[run('Дата:', fs=lab)]], 'r')], height=400)
    last_left = '' if upper else 'КВИТАНЦИЯ'
    doc.row([L(last_left, 'b'),
             Cell(right_w, [[run('* или иной государственный орган исполнительной власти, '
                                 'осуществляющий контроль за поступлением платежа',
                                 fs=small if modern else 16)]], 'br')])
    doc.min_row = 0


def details_table(doc, modern, widths):
    rows = [('Наименование органа', '#1#'), ('Инстанция', '#2#'),
            ('Наименование получателя', '#3#'), ('Наименование банка получателя', '#4#'),
            ('Номер расчетного счета' if not modern else 'Номер казначейского счета получателя',
             '#5#')]
    if modern:
        rows.append(('Номер кор./сч. банка получателя (ЕКС)', '#6#'))
    rows += [('БИК банка получателя', '#7#'), ('ИНН получателя', '#8#'),
             ('КПП получателя', '#9#'), ('Код бюджетной классификации', '#10#'),
             ('ОКТМО' if modern else 'ОКАТО', '#11#'), ('Пример назначения платежа', '#12#'),
             ('Дата актуальности информации', '#13#'), ('Автор информации', '#14#')]
    # Smaller than the receipt: a reference table, and it must leave the receipt room for
    # long names on the same page.
    fs = 16 if modern else None
    for label, value in rows:
        doc.row([Cell(widths[0], [[run(label, fs=fs)]], 'tblr'),
                 Cell(widths[1], [[run(value, fs=fs)]], 'tblr')])


def builtin_receipt(path):
    # The sample the program shows until its first fill.
    doc = Doc(margins=(1077, 567, 357, 563), font_size=22)
    widths = (2600, 7600)
    receipt_half(doc, True, True, widths)
    receipt_half(doc, True, False, widths)
    doc.para(SPACER, fs=12)
    doc.para(run('Реквизиты госпошлины', b=True), align='c', fs=24, space_before=160,
             space_after=120, keep=True)
    details_table(doc, True, (3800, 6400))
    doc.write(path)


def kvit3(path):
    # 180 mm wide: a 50 mm column for the part names and 130 mm of rows, as printed receipts
    # are; 19 mm left and 10 mm right margins leave room for any office printer.
    doc = Doc(margins=(1077, 567, 567, 567), font_size=20)
    widths = (mm(50), mm(130))
    receipt_half(doc, True, True, widths)
    receipt_half(doc, True, False, widths)
    doc.para(SPACER, fs=12)
    doc.para(run('Реквизиты госпошлины', b=True), align='c', fs=22, space_before=120,
             space_after=80, keep=True)
    details_table(doc, True, (mm(62), mm(118)))
    doc.write(path)


# ---------------------------------------------------------------------------------------------
# The payment order, form 0401060.

def plat(path):
    doc = Doc(margins=(1134, 567, 567, 567), font_size=20)
    W = mm(180)
    A = mm(100)          # payer, banks and recipient
    A1 = A // 2          # ИНН | КПП
    B = mm(17)           # Сумма, Сч. №, БИК, Вид оп. ...
    C = W - A - B        # the values on the right
    C1, C2 = mm(20), mm(20)  # Вид оп. value | Срок плат. caption
    C3 = C - C1 - C2
    cap = 16             # captions printed on the form
    val = 20

    def v(text, b=False):
        return [[run(text, b=b, fs=val)]]

    def c(text):
        return [[run(text, fs=cap)]]

    # Bank marks of receipt and debit, and the form's code.
    box = mm(40)
    doc.row([Cell(box, None, 'b'), Cell(mm(10)), Cell(box, None, 'b'),
             Cell(W - 2 * box - mm(10) - mm(25)), Cell(mm(25), c('0401060'), 'tblr', align='c')],
            height=300)
    doc.row([Cell(box, c('Поступ. в банк плат.'), align='c'), Cell(mm(10)),
             Cell(box, c('Списано со сч. плат.'), align='c'), Cell(W - 2 * box - mm(10))])
    doc.para(SPACER, fs=12)
    # Number, date, kind of payment and the payer's status (field 101).
    title = mm(62)
    num = mm(22)
    date = mm(30)
    kind = mm(30)
    status = mm(10)
    gap = (W - title - num - date - kind - status) // 3
    doc.row([Cell(title, [[run('ПЛАТЕЖНОЕ ПОРУЧЕНИЕ №', b=True, fs=22)]], valign='b'),
             Cell(num, v('#NUMBER#', b=True), 'b', align='c', valign='b'), Cell(gap),
             Cell(date, v('#DATE#'), 'b', align='c', valign='b'), Cell(gap),
             Cell(kind, None, 'b'), Cell(W - title - num - date - kind - status - 2 * gap),
             Cell(status, v('#STATUS#'), 'tblr', align='c')], height=340)
    doc.row([Cell(title), Cell(num), Cell(gap), Cell(date, c('Дата'), align='c'), Cell(gap),
             Cell(kind, c('Вид платежа'), align='c'),
             Cell(W - title - num - date - kind - status - 2 * gap), Cell(status)])
    # The amount in words.
    # Heights come from the lines of the cells rather than from row heights, which word
    # processors fill in differently.
    doc.row([Cell(mm(20), [[run('Сумма', fs=cap)], [run('прописью', fs=cap)]], 'tb'),
             Cell(W - mm(20), v('#SOMPRBANK#'), 'tbl')])
    # Payer.
    # Fields 60 and 102: "0" where the payer has no ИНН or is no organisation.
    doc.row([Cell(A1, [[run('ИНН ', fs=cap), run('#PAYERINN#', fs=val)]], 'tr'),
             Cell(A - A1, [[run('КПП ', fs=cap), run('#PAYERKPP#', fs=val)]], 'tr'),
             Cell(B, c('Сумма'), 'tr'), Cell(C, v('#SUMBANK#', b=True), 't')], height=300)
    doc.row([Cell(A, [[run('#PAYERNAME#', fs=val)], [], [run('Плательщик', fs=cap)]], 'r'),
             Cell(B, c('Сч. №'), 'tr'), Cell(C, v('#104#'), 't')])
    # Payer's bank and its correspondent account (field 12).
    doc.row([Cell(A, v('#107#'), 'tr'), Cell(B, c('БИК'), 'tr'), Cell(C, v('#105#'), 't')])
    doc.row([Cell(A, c('Банк плательщика'), 'r', valign='b'), Cell(B, c('Сч. №'), 'tr'),
             Cell(C, v('#PAYERKS#'), 't')], height=300)
    # Recipient's bank.
    doc.row([Cell(A, v('#4#'), 'tr'), Cell(B, c('БИК'), 'tr'), Cell(C, v('#7#'), 't')])
    doc.row([Cell(A, c('Банк получателя'), 'r', valign='b'), Cell(B, c('Сч. №'), 'tr'),
             Cell(C, v('#6#'), 't')], height=300)
    # Recipient.
    doc.row([Cell(A1, [[run('ИНН ', fs=cap), run('#8#', fs=val)]], 'tr'),
             Cell(A - A1, [[run('КПП ', fs=cap), run('#9#', fs=val)]], 'tr'),
             Cell(B, c('Сч. №'), 'tr'), Cell(C, v('#5#'), 't')], height=300)
    doc.row([Cell(A, v('#3#'), 'tr'), Cell(B, c('Вид оп.'), 'tr'), Cell(C1, v('#OPKIND#'), 'tr'),
             Cell(C2, c('Срок плат.'), 'tr'), Cell(C3, None, 't')])
    doc.row([Cell(A, None, 'r'), Cell(B, c('Наз. пл.'), 'r'), Cell(C1, None, 'r'),
             Cell(C2, c('Очер. плат.'), 'r'), Cell(C3, v('#PRIORITY#'))])
    # Код (field 22): the accrual's identifier, "0" when there is none.
    doc.row([Cell(A, c('Получатель'), 'r', valign='b'), Cell(B, c('Код'), 'r'),
             Cell(C1, v('#UIN#'), 'r'), Cell(C2, c('Рез. поле'), 'r'), Cell(C3, None)])
    # Budget fields 104 to 110: КБК, ОКТМО, basis, period, document number and date, type.
    # The program's own fields are those the bank's exchange file carries too.
    budget = [(mm(51), '#10#'), (mm(30), '#11#'), (mm(10), '#BASIS#'), (mm(26), '#PERIOD#'),
              (mm(30), '#DOCNO#'), (mm(25), '#DOCDATE#')]
    budget.append((W - sum(w for w, _ in budget), ''))
    doc.row([Cell(w, v(t) if t else None, 'tbr' if n < len(budget) - 1 else 'tb', align='c',
                  valign='c') for n, (w, t) in enumerate(budget)], height=340)
    # Purpose.
    doc.row([Cell(W, [[run('#12#', fs=val)], [], [], [run('Назначение платежа', fs=cap)]], 'tb')])
    doc.para(SPACER, fs=12)
    third = W // 3
    doc.row([Cell(third), Cell(third, c('Подписи'), align='c'),
             Cell(W - 2 * third, c('Отметки банка'), align='c')])
    doc.row([Cell(third, [[], [], [run('М.П.', fs=cap)]], align='c'),
             Cell(third, [[], [], []], 'b'), Cell(W - 2 * third)])
    doc.row([Cell(third), Cell(third, [[], [], []], 'b'), Cell(W - 2 * third)])
    doc.write(path)


# ---------------------------------------------------------------------------------------------
# The calculation sheet: the duty of a case with the calculation and the articles it rests on.

def rasch(path):
    # A court's page: 30 mm on the left for the binding, 12 pt type.
    doc = Doc(margins=(mm(30), mm(15), mm(20), mm(20)), font_size=24)
    W = mm(165)
    L = mm(45)
    doc.para(run('РАСЧЕТ ГОСУДАРСТВЕННОЙ ПОШЛИНЫ', b=True), align='c', fs=28, space_after=240)
    for label, value in [('Суд', '#1#'), ('Дело (обращение)', '#CASE#'), ('Плательщик', '#101#'),
                         ('Цена иска', '#PRICE#'), ('Правила расчета', '#RULES#')]:
        doc.row([Cell(L, [[run(label + ':')]]), Cell(W - L, [[run(value)]], 'b')], height=360)
    doc.para(SPACER, fs=12)
    doc.para(run('Расчет', b=True), space_before=200, space_after=80, keep=True)
    # The plug-in's explanation, its lines as lines of this paragraph.
    doc.para(run('#EXPLAIN#'), space_after=120)
    doc.para(run('#SOURCE#', i=True), space_after=200)
    doc.para([run('Государственная пошлина к уплате: ', b=True), run('#SUM#', b=True)], keep=True)
    doc.para(run('(#SOMPRBANK#)'), space_after=360)
    doc.row([Cell(L, [[run('Дата расчета:')]]), Cell(mm(40), [[run('#SHEETDATE#')]], 'b', align='c'),
             Cell(mm(20)), Cell(W - L - mm(60), None, 'b')], height=360)
    doc.row([Cell(L), Cell(mm(40)), Cell(mm(20)),
             Cell(W - L - mm(60), [[run('(подпись)', fs=16)]], align='c')])
    doc.write(path)


if __name__ == '__main__':
    kvit3(os.path.join(HERE, 'kvit3.rtf'))
    plat(os.path.join(HERE, 'plat.rtf'))
    rasch(os.path.join(HERE, 'rasch.rtf'))
    builtin_receipt(os.path.join(ROOT, 'src', 'document', 'BuiltinReceipt.rtf'))
