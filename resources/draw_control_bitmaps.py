#!/usr/bin/env python3
"""Draws the bitmaps of the program's own controls and writes them as 24-bit
BMP files into a directory.

Usage: draw_control_bitmaps.py OUTPUT_DIRECTORY

Every picture is described below in readable form: small glyphs of "#"
(ink) and "." (nothing) drawn on raised or sunken three-dimensional faces.
A bitmap of several images is one column of equal cells, top to bottom, in
the order its control picks them:

  spin.bmp          the spin button: normal, upper part pressed, lower part
                    pressed, disabled (1 x 4)
  drop_down.bmp     the drop-down button of a choice field: normal, pressed,
                    focus, disabled (1 x 4)
  button_ok.bmp     an image strip of a push button: normal, focus, pressed,
                    disabled (1 x 4)
  mode_*.bmp        modal buttons: up, up with focus, down, down with focus,
                    disabled (1 x 5)
  toggle_bold.bmp   a toggle button: off, off with focus, on, on with focus,
                    disabled (1 x 5)
  face_*.bmp        pop-up selector faces: up, pressed, and three more (1 x 5)
  tool_*.bmp        drawing tool cells: normal, -, selected, -, disabled (1 x 5)
  fill_icon.bmp     the tool pane's fill icon (18 x 17)
  line_icon.bmp     the tool pane's line icon (18 x 17)
  preview.bmp       the sample picture of the picture placement dialog
  prefs_*.bmp       the preferences dialog's page tiles (32 x 32): the
                    start-up page a folder with the arrow of a start, the
                    application page a program window, the database page a
                    stack of disks
  sort_directions.bmp  the direction images of a sort key, side by side:
                    ascending, descending (2 x 1), black on white
  label_order.bmp   the arrows of a label options sheet's start label, side
                    by side: across first (right), down first (down) (2 x 1),
                    black on white
  field_levels.bmp  the access levels of a field for a group, side by side:
                    full (a tick), read only (an open book), none (a cross)
                    (3 x 1), black on white
  divider.bmp       the divider between a field's name and its value in the
                    lists of the structure editor's pages: a grey line on
                    white (white leaves the list as it is when ANDed in)
  stripes.bmp       the moving stripes of an import's progress while the
                    count is unknown: one period of navy and sky diagonal
                    stripes, 16 columns wide (the bar moves one column a
                    step, so its frames are the picture's columns)
"""

import os
import struct
import sys

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
RED = (192, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
SKY = (128, 192, 255)


class Canvas:
    def __init__(self, width, height, colour=FACE):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def frame(self, left, top, right, bottom, colour):
        self.line(left, top, right - 1, top, colour)
        self.line(left, bottom - 1, right - 1, bottom - 1, colour)
        self.line(left, top, left, bottom - 1, colour)
        self.line(right - 1, top, right - 1, bottom - 1, colour)

    def bevel(self, left, top, right, bottom, sunken=False, face=FACE):
        """A three-dimensional face: a black outline, light and dark edges."""
        self.fill(left, top, right, bottom, face)
        self.frame(left, top, right, bottom, BLACK)
        light, dark = (SHADOW, WHITE) if sunken else (WHITE, SHADOW)
        self.line(left + 1, top + 1, right - 2, top + 1, light)
        self.line(left + 1, top + 1, left + 1, bottom - 2, light)
        self.line(left + 1, bottom - 2, right - 2, bottom - 2, dark)
        self.line(right - 2, top + 1, right - 2, bottom - 2, dark)

    def glyph(self, rows, left, top, colour):
        for y, row in enumerate(rows):
            for x, cell in enumerate(row):
                if cell == "#":
                    self.set(left + x, top + y, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.set(left + x, top + y, other.pixels[y][x])


def glyph_size(rows):
    return max(len(r) for r in rows), len(rows)


def centred(canvas, rows, left, top, right, bottom, colour, shift=0):
    w, h = glyph_size(rows)
    canvas.glyph(rows, left + (right - left - w) // 2 + shift,
                 top + (bottom - top - h) // 2 + shift, colour)


def column(cells):
    """One column of equal cells, top to bottom."""
    width, height = cells[0].width, cells[0].height
    out = Canvas(width, height * len(cells))
    for n, cell in enumerate(cells):
        out.paste(cell, 0, n * height)
    return out


# ---- glyphs ---------------------------------------------------------------------------

UP = ["..#..", ".###.", "#####"]
DOWN = ["#####", ".###.", "..#.."]
OK = [".##..#..#", "#..#.#.#.", "#..#.##..", "#..#.#.#.", ".##..#..#"]
FORM = ["#########", "#.......#", "#.###...#", "#.......#", "#.#####.#", "#.......#",
        "#.####..#", "#.......#", "#########"]
TABLE = ["#########", "#########", "#..#..#.#", "#########", "#..#..#.#", "#########",
         "#..#..#.#", "#########"]
# The record moves of the tool bar: first, previous, next, last.
NAV_FIRST = ["#....#", "#...##", "#..###", "#.####", "#..###", "#...##", "#....#"]
NAV_PREVIOUS = ["...#", "..##", ".###", "####", ".###", "..##", "...#"]
NAV_NEXT = ["#...", "##..", "###.", "####", "###.", "##..", "#..."]
# The preview's buttons: zoom in (a magnifier with a plus), zoom out (with a
# minus), fit in window (a sheet in corners), one page, two pages, print.
ZOOM_IN = ["..####...", ".#....#..", "#..##..#.", "#.####.#.", "#..##..#.", ".#....#..",
           "..####...", "......##.", ".......##"]
ZOOM_OUT = ["..####...", ".#....#..", "#......#.", "#.####.#.", "#......#.", ".#....#..",
            "..####...", "......##.", ".......##"]
FIT = ["##.....##", "#.......#", "..#####..", "..#...#..", "..#...#..", "..#####..",
       "#.......#", "##.....##"]
ONE_PAGE = ["######", "#....#", "#.##.#", "#....#", "#.##.#", "#....#", "######"]
TWO_PAGES = ["######.######", "#....#.#....#", "#.##.#.#.##.#", "#....#.#....#",
             "#.##.#.#.##.#", "#....#.#....#", "######.######"]
PRINTER = ["..#####..", "..#...#..", "#########", "#.......#", "#.....#.#", "#########",
           "..#...#..", "..#####.."]
NAV_LAST = ["#....#", "##...#", "###..#", "####.#", "###..#", "##...#", "#....#"]
DESIGN = ["#........", "##.......", "#.#......", "#..#.....", "#...#....", "#....#...",
          "#.....#..", "#########"]
REPORT = ["#######..", "#.....##.", "#.###..##", "#......#.", "#.####.#.", "#......#.",
          "#.####.#.", "#......#.", "########."]
LABELS = ["#########", "#.......#", "#.#####.#", "#########", "#.......#", "#.#####.#",
          "#########"]
COLUMNS = ["#########", "#.#.#.#.#", "#.#.#.#.#", "#.#.#.#.#", "#.#.#.#.#", "#########"]
BOLD = ["#####.", ".##.##", ".##.##", ".####.", ".##.##", ".##.##", "#####."]
POINTER = ["#.......", "##......", "###.....", "####....", "#####...", "######..",
           "####....", "#..##...", "...##...", "....##.."]
FIELD = ["##########", "#........#", "#.##.##..#", "#........#", "##########"]
TEXT = ["#######", "#..#..#", "...#...", "...#...", "...#...", "...#...", "..###.."]
LINE = ["#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..",
        "......#.", ".......#"]
RECT = ["##########", "#........#", "#........#", "#........#", "#........#",
        "#........#", "##########"]
ROUND = [".########.", "#........#", "#........#", "#........#", "#........#",
         "#........#", ".########."]
OVAL = ["..######..", ".#......#.", "#........#", "#........#", "#........#",
        ".#......#.", "..######.."]
BUTTON = ["##########", "#........#", "#.######.#", "#........#", "##########"]
BUCKET = ["....#....", "...#.#...", "..#...#..", ".#######.", ".#######.", "..#####..",
          "...###..."]
PEN = [".......##", "......###", ".....###.", "....###..", "...###...", "..###....",
       ".##......", "##......."]
HATCH = ["#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"]
DASHES = ["........", "###.###.", "........", "##.##.##", "........", "#.#.#.#."]
WIDTHS = ["........", "########", "........", "########", "########", "........",
          "########", "########", "########"]


def spin_button():
    w, h = 15, 22
    half = h // 2

    def cell(pressed_part=0, disabled=False):
        c = Canvas(w, h)
        c.bevel(0, 0, w, half, sunken=pressed_part == 1)
        c.bevel(0, half, w, h, sunken=pressed_part == 2)
        ink = SHADOW if disabled else BLACK
        centred(c, UP, 0, 0, w, half, ink, 1 if pressed_part == 1 else 0)
        centred(c, DOWN, 0, half, w, h, ink, 1 if pressed_part == 2 else 0)
        return c

    return column([cell(), cell(1), cell(2), cell(disabled=True)])


def drop_down_button():
    w, h = 16, 20

    def cell(pressed=False, focus=False, disabled=False):
        c = Canvas(w, h)
        c.bevel(0, 0, w, h, sunken=pressed)
        centred(c, DOWN, 0, 0, w, h, SHADOW if disabled else BLACK, 1 if pressed else 0)
        if focus:
            for y in range(3, h - 3, 2):
                c.set(2, y, BLACK)
        return c

    return column([cell(), cell(pressed=True), cell(focus=True), cell(disabled=True)])


def push_button(glyph, w=48, h=24):

    def cell(focus=False, pressed=False, disabled=False):
        c = Canvas(w, h)
        c.bevel(0, 0, w, h, sunken=pressed)
        centred(c, glyph, 0, 0, w, h, SHADOW if disabled else BLACK, 1 if pressed else 0)
        if focus:
            for x in range(4, w - 4, 2):
                c.set(x, 3, BLACK)
                c.set(x, h - 4, BLACK)
        return c

    return column([cell(), cell(focus=True), cell(pressed=True), cell(disabled=True)])


def five_states(glyph, w, h, down_face=WHITE):
    """up, up with focus, down, down with focus, disabled."""

    def cell(down=False, focus=False, disabled=False):
        c = Canvas(w, h)
        c.bevel(0, 0, w, h, sunken=down, face=down_face if down else FACE)
        centred(c, glyph, 0, 0, w, h, SHADOW if disabled else BLACK, 1 if down else 0)
        if focus:
            c.frame(3, 3, w - 3, h - 3, NAVY)
        return c

    return column([cell(), cell(focus=True), cell(down=True), cell(down=True, focus=True),
                   cell(disabled=True)])


def selector_face(glyph, swatch):
    w, h = 20, 20

    def cell(pressed=False):
        c = Canvas(w, h)
        c.bevel(0, 0, w, h, sunken=pressed)
        shift = 1 if pressed else 0
        c.fill(4 + shift, 4 + shift, 16 + shift, 16 + shift, WHITE)
        c.frame(4 + shift, 4 + shift, 16 + shift, 16 + shift, BLACK)
        if swatch:
            c.fill(5 + shift, 5 + shift, 15 + shift, 15 + shift, swatch)
        if glyph:
            centred(c, glyph, 4, 4, 16, 16, BLACK, shift)
        # The small arrow that says a palette opens.
        c.glyph(["###", ".#."], 15 + shift, 16 + shift, BLACK)
        return c

    return column([cell(), cell(True), cell(), cell(), cell()])


def tool_cell(glyph):
    w, h = 20, 24

    def cell(selected=False, disabled=False):
        c = Canvas(w, h)
        c.bevel(0, 0, w, h, sunken=selected, face=WHITE if selected else FACE)
        centred(c, glyph, 0, 0, w, h, SHADOW if disabled else BLACK, 1 if selected else 0)
        return c

    return column([cell(), cell(), cell(selected=True), cell(selected=True),
                   cell(disabled=True)])


def icon(glyph):
    c = Canvas(18, 17)
    centred(c, glyph, 0, 0, 18, 17, BLACK)
    return c


def layout_cells(glyphs):
    """The pictures of the layout lists: one 14 x 14 cell a kind, in a row."""
    c = Canvas(14 * len(glyphs), 14, WHITE)
    for i, glyph in enumerate(glyphs):
        centred(c, glyph, 14 * i, 0, 14 * (i + 1), 14, NAVY)
    return c


def sort_directions():
    """Two cells side by side: an arrow up (ascending), an arrow down."""
    size = 12
    out = Canvas(2 * size, size, WHITE)
    arrow = ["..#..", ".###.", "#####", "..#..", "..#..", "..#..", "..#.."]
    for n, rows in enumerate([arrow, list(reversed(arrow))]):
        centred(out, rows, n * size, 0, (n + 1) * size, size, BLACK)
    return out


def label_order():
    """Two cells side by side: an arrow to the right (across first), an arrow
    down (down first)."""
    size = 12
    out = Canvas(2 * size, size, WHITE)
    right = ["....#..", "....##.", "#######", "....##.", "....#.."]
    down = ["..#..", "..#..", "..#..", "..#..", "#####", ".###.", "..#.."]
    for n, rows in enumerate([right, down]):
        centred(out, rows, n * size, 0, (n + 1) * size, size, BLACK)
    return out


def field_levels():
    """Three cells side by side: full access, read only, no access."""
    size = 12
    out = Canvas(3 * size, size, WHITE)
    tick = ["......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."]
    book = ["##.##", "#.#.#", "#.#.#", "#.#.#", "##.##"]
    cross = ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"]
    for n, rows in enumerate([tick, book, cross]):
        centred(out, rows, n * size, 0, (n + 1) * size, size, BLACK)
    return out


def preview():
    c = Canvas(64, 48, SKY)
    c.fill(0, 34, 64, 48, GREEN)
    for y in range(6):
        for x in range(6):
            if (x - 2.5) ** 2 + (y - 2.5) ** 2 <= 7:
                c.set(48 + x, 6 + y, YELLOW)
    for n in range(14):
        c.line(20 - n, 20 + n, 20 + n, 20 + n, RED)
    c.fill(10, 34, 31, 40, RED)
    c.frame(0, 0, 64, 48, BLACK)
    return c


def prefs_startup():
    c = Canvas(32, 32)
    # A folder: its tab, then its body.
    c.fill(3, 7, 13, 10, YELLOW)
    c.frame(3, 7, 13, 11, BLACK)
    c.fill(3, 10, 27, 26, YELLOW)
    c.frame(3, 10, 27, 26, BLACK)
    # The arrow of a start, pointing right out of the folder.
    for n in range(6):
        c.line(16 + n, 13 + n, 16 + n, 23 - n, GREEN)
    c.fill(9, 16, 16, 21, GREEN)
    return c


def prefs_application():
    c = Canvas(32, 32)
    c.fill(3, 5, 29, 27, WHITE)
    c.frame(3, 5, 29, 27, BLACK)
    c.fill(4, 6, 28, 10, NAVY)
    c.fill(24, 7, 27, 9, FACE)
    # A menu bar and a few lines of text.
    c.line(4, 12, 27, 12, SHADOW)
    for y in (15, 18, 21, 24):
        c.line(6, y, 6 + (y * 7) % 17 + 4, y, BLACK)
    return c


def prefs_database():
    c = Canvas(32, 32)
    for top in (5, 13, 21):
        c.fill(6, top + 2, 26, top + 7, TEAL)
        for x in range(6, 26):
            c.set(x, top + 1, SKY)
            c.set(x, top + 7, BLACK)
        c.line(7, top, 24, top, BLACK)
        c.line(6, top + 1, 6, top + 7, BLACK)
        c.line(25, top + 1, 25, top + 7, BLACK)
    return c


def divider():
    c = Canvas(5, 16, WHITE)
    c.line(2, 0, 2, 15, SHADOW)
    return c


def stripes():
    c = Canvas(16, 12, SKY)
    for y in range(12):
        for x in range(16):
            if (x + y) % 16 < 8:
                c.set(x, y, NAVY)
    return c


PICTURES = {
    "spin.bmp": spin_button,
    "drop_down.bmp": drop_down_button,
    "button_ok.bmp": lambda: push_button(OK),
    "mode_entry.bmp": lambda: five_states(FORM, 24, 22),
    "mode_design.bmp": lambda: five_states(DESIGN, 24, 22),
    "mode_report.bmp": lambda: five_states(REPORT, 24, 22),
    "view_form.bmp": lambda: five_states(FORM, 24, 22),
    "view_table.bmp": lambda: five_states(TABLE, 24, 22),
    "toggle_bold.bmp": lambda: five_states(BOLD, 22, 22),
    "nav_first.bmp": lambda: push_button(NAV_FIRST, 22, 22),
    "nav_previous.bmp": lambda: push_button(NAV_PREVIOUS, 22, 22),
    "nav_next.bmp": lambda: push_button(NAV_NEXT, 22, 22),
    "nav_last.bmp": lambda: push_button(NAV_LAST, 22, 22),
    "preview_zoom_in.bmp": lambda: five_states(ZOOM_IN, 24, 22),
    "preview_zoom_out.bmp": lambda: five_states(ZOOM_OUT, 24, 22),
    "preview_fit.bmp": lambda: five_states(FIT, 24, 22),
    "preview_one_page.bmp": lambda: five_states(ONE_PAGE, 24, 22),
    "preview_two_pages.bmp": lambda: five_states(TWO_PAGES, 24, 22),
    "preview_print.bmp": lambda: push_button(PRINTER, 22, 22),
    "face_pattern.bmp": lambda: selector_face(HATCH, None),
    "face_color.bmp": lambda: selector_face(None, RED),
    "face_pendash.bmp": lambda: selector_face(DASHES, None),
    "face_pensize.bmp": lambda: selector_face(WIDTHS, None),
    "tool_pointer.bmp": lambda: tool_cell(POINTER),
    "tool_field.bmp": lambda: tool_cell(FIELD),
    "tool_text.bmp": lambda: tool_cell(TEXT),
    "tool_line.bmp": lambda: tool_cell(LINE),
    "tool_rect.bmp": lambda: tool_cell(RECT),
    "tool_round.bmp": lambda: tool_cell(ROUND),
    "tool_oval.bmp": lambda: tool_cell(OVAL),
    "tool_button.bmp": lambda: tool_cell(BUTTON),
    "fill_icon.bmp": lambda: icon(BUCKET),
    "line_icon.bmp": lambda: icon(PEN),
    "preview.bmp": preview,
    "prefs_startup.bmp": prefs_startup,
    "prefs_application.bmp": prefs_application,
    "prefs_database.bmp": prefs_database,
    # Forms; free-form reports, columnar reports, labels and columnar reports'
    # stored columns.
    "layout_form.bmp": lambda: layout_cells([FORM]),
    "layout_reports.bmp": lambda: layout_cells([REPORT, TABLE, LABELS, COLUMNS]),
    "sort_directions.bmp": sort_directions,
    "label_order.bmp": label_order,
    "field_levels.bmp": field_levels,
    "divider.bmp": divider,
    "stripes.bmp": stripes,
}


def page_sample(width, height):
    """The page set-up's picture of a sheet in one orientation: a sheet with
    lines of text, on the dialog's face."""
    c = Canvas(32, 32)
    left, top = (32 - width) // 2, (32 - height) // 2
    c.fill(left, top, left + width, top + height, WHITE)
    c.frame(left, top, left + width, top + height, BLACK)
    c.fill(left + width, top + 2, left + width + 1, top + height + 1, SHADOW)
    c.fill(left + 2, top + height, left + width + 1, top + height + 1, SHADOW)
    for y in range(top + 4, top + height - 3, 3):
        c.line(left + 3, y, left + width - 4, y, NAVY)
    return c


ICONS = {
    "page_portrait.ico": lambda: page_sample(20, 26),
    "page_landscape.ico": lambda: page_sample(26, 20),
}


def ico_bytes(canvas):
    """An icon file of one 24-bit image: its picture and an empty mask."""
    row_bytes = (canvas.width * 3 + 3) & ~3
    mask_row = ((canvas.width + 31) // 32) * 4
    image = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for r, g, b in canvas.pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    image += b"\0" * (mask_row * canvas.height)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 24, 0,
                         len(image), 0, 0, 0, 0)
    data = header + bytes(image)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.width, canvas.height, 0, 0, 1, 24, len(data), 22)
    return directory + entry + data


def bmp_bytes(canvas):
    row_bytes = (canvas.width * 3 + 3) & ~3
    image = bytearray()
    for y in range(canvas.height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for r, g, b in canvas.pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(image),
                         2835, 2835, 0, 0)
    offset = 14 + len(header)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return file_header + header + bytes(image)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: draw_control_bitmaps.py OUTPUT_DIRECTORY\n")
        return 2
    directory = argv[1]
    os.makedirs(directory, exist_ok=True)
    for name, draw in PICTURES.items():
        path = os.path.join(directory, name)
        with open(path + ".tmp", "wb") as out:
            out.write(bmp_bytes(draw()))
        os.replace(path + ".tmp", path)
    for name, draw in ICONS.items():
        path = os.path.join(directory, name)
        with open(path + ".tmp", "wb") as out:
            out.write(ico_bytes(draw()))
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
