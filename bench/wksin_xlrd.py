#!/usr/bin/python3
# The reference of wksin_bench: xlrd (Debian's python3-xlrd) opening the
# worksheet FILE and reading every cell's value, as an import reads every
# cell. Prints the cells read and the seconds from before xlrd's import to the
# last cell (the interpreter's own start not counted; time the whole process
# from outside for that).
#   /usr/bin/python3 bench/wksin_xlrd.py FILE
import os
import sys
import time

start = time.perf_counter()
import xlrd  # noqa: E402

with open(os.devnull, "w") as log:
    sheet = xlrd.open_workbook(sys.argv[1], logfile=log).sheet_by_index(0)
cells = len([sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)])
print(cells, time.perf_counter() - start)
