"""The same workbook as the program's Excel export, written with openpyxl: a sheet of rows (tab-separated in the
file given, the first the header), bold frozen header, autofilter, the two counts and the level as numbers.
Usage: workbook_writing.py ROWS_FILE REPETITIONS; prints the seconds of each repetition on a line of its own. The
rows are read once, before any timing; the workbook goes to memory."""
import io
import sys
import time

import openpyxl
from openpyxl.styles import Font

NUMBER_HEADERS = {"昨日百度查询数量", "包含明确需求数量", "层级"}


def write(rows):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "关键字"
    numbers = [header in NUMBER_HEADERS for header in rows[0]]
    sheet.append(rows[0])
    for cell in sheet[1]:
        cell.font = Font(bold=True)
    for row in rows[1:]:
        sheet.append([int(text) if number and text.isdigit() else text for text, number in zip(row, numbers)])
    sheet.freeze_panes = "A2"
    sheet.auto_filter.ref = sheet.dimensions
    book.save(io.BytesIO())


def main():
    path, repetitions = sys.argv[1], int(sys.argv[2])
    with open(path, encoding="utf-8") as file:
        rows = [line.rstrip("\n").split("\t") for line in file]
    for _ in range(repetitions):
        start = time.perf_counter()
        write(rows)
        print(time.perf_counter() - start, flush=True)


main()
