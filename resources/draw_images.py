#!/usr/bin/python3
# SPDX-License-Identifier: ISC
"""Draws the filter editor's images with cairo.

bmp01000.png  the window background (its size is the window's size)
bmp01001.png  the knob film strip: 61 pictures stacked vertically
bmp01002.png  the "Active" button: off above on
bmp01003.png  the "EQ Freq x10" button: off above on

Each also as bmp0100N@2x.png: the same drawing at twice the pixels per side,
for high-density screens (the editor draws these at 1.5x and 2x).

The control positions are fixed by the editor layout; this script places the
labels and the scales around them. Run it from anywhere; it writes next to
itself unless given an output folder:  draw_images.py [OUTDIR]
"""

import math
import os
import sys

import cairo

WIDTH, HEIGHT = 456, 196

KNOB_W, KNOB_H = 56, 57          # one knob picture; the outline is (1, 1, 55, 56)
KNOB_FRAMES = 61
KNOB_TRAVEL = math.radians(300)  # the knob's travel, centred on the top
BUTTON = 28                      # one button picture, square

GAIN_KNOB = (62, 50)
FREQ_KNOB = (337, 50)
ACTIVE_BUTTON = (152, 117)
X10_BUTTON = (277, 117)

FONT = "DejaVu Sans"
INK = (0.86, 0.87, 0.89)
INK_DIM = (0.55, 0.57, 0.61)
ACCENT = (0.98, 0.66, 0.18)      # amber: the value ring and the lit lamps


def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def text(cr, s, cx, y, size, colour, bold=False, anchor="centre", spacing=0.0):
    """Draws s with its baseline at y, centred on cx (or starting/ending there)."""
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    ext = cr.text_extents(s)
    width = ext.x_advance + spacing * (len(s) - 1)
    x = {"centre": cx - width / 2, "left": cx, "right": cx - width}[anchor]
    cr.set_source_rgb(*colour)
    for ch in s:
        cr.move_to(x, y)
        cr.show_text(ch)
        x += cr.text_extents(ch).x_advance + spacing


def knob_angle(value):
    """Angle of a knob value in cairo's frame: 0 at the top, clockwise."""
    return -KNOB_TRAVEL / 2 + value * KNOB_TRAVEL - math.pi / 2


def draw_scale(cr, cx, cy, labels):
    radius_in, radius_out = 33.5, 37.5
    for i in range(21):
        a = knob_angle(i / 20)
        major = i % 5 == 0
        r0 = radius_in - (1.5 if major else 0)
        cr.set_line_width(1.4 if major else 0.8)
        cr.set_source_rgb(*(INK if major else INK_DIM))
        cr.move_to(cx + r0 * math.cos(a), cy + r0 * math.sin(a))
        cr.line_to(cx + radius_out * math.cos(a), cy + radius_out * math.sin(a))
        cr.stroke()
    for value, label in labels:
        a = knob_angle(value)
        r = 46
        x, y = cx + r * math.cos(a), cy + r * math.sin(a) + 3
        text(cr, label, x, y, 8, INK_DIM)


def scaled_surface(width, height, scale):
    """An image of width x height layout units at scale pixels per unit."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(width * scale), int(height * scale))
    cr = cairo.Context(surface)
    if scale != 1:
        cr.scale(scale, scale)
    return surface, cr


def draw_background(path, scale=1):
    surface, cr = scaled_surface(WIDTH, HEIGHT, scale)

    body = cairo.LinearGradient(0, 0, 0, HEIGHT)
    body.add_color_stop_rgb(0, 0.20, 0.21, 0.24)
    body.add_color_stop_rgb(1, 0.11, 0.12, 0.14)
    cr.set_source(body)
    cr.paint()

    # Fine horizontal grain, like brushed metal.
    for y in range(0, HEIGHT, 2):
        shade = 0.018 * math.sin(y * 1.7) + 0.012 * math.sin(y * 0.31)
        cr.set_source_rgba(1, 1, 1, max(0.0, shade))
        cr.rectangle(0, y, WIDTH, 1)
        cr.fill()

    # Title strip.
    cr.set_source_rgba(0, 0, 0, 0.28)
    cr.rectangle(0, 0, WIDTH, 30)
    cr.fill()
    cr.set_source_rgb(*ACCENT)
    cr.rectangle(0, 30, WIDTH, 1)
    cr.fill()
    text(cr, "vodrin filter", 16, 20, 14, INK, bold=True, anchor="left", spacing=0.6)
    text(cr, "TILT EQ", 128, 20, 9, INK_DIM, anchor="left", spacing=1.5)
    text(cr, "zorvan", WIDTH - 16, 20, 10, INK_DIM, anchor="right", spacing=1.0)

    # Inset panel behind the controls.
    rounded_rect(cr, 10, 38, WIDTH - 20, HEIGHT - 48, 8)
    cr.set_source_rgba(0, 0, 0, 0.22)
    cr.fill_preserve()
    cr.set_source_rgba(1, 1, 1, 0.06)
    cr.set_line_width(1)
    cr.stroke()

    # Knob wells and scales.
    knobs = [
        (GAIN_KNOB, "EQ Gain", [(0.0, "low"), (0.5, "0"), (1.0, "high")]),
        (FREQ_KNOB, "EQ Freq", [(0.0, "26"), (0.5, "230"), (1.0, "2.2k")]),
    ]
    for (left, top), label, scale in knobs:
        cx, cy = left + KNOB_W / 2, top + KNOB_H / 2
        well = cairo.RadialGradient(cx, cy + 2, 20, cx, cy + 2, 31)
        well.add_color_stop_rgba(0, 0, 0, 0, 0.55)
        well.add_color_stop_rgba(1, 0, 0, 0, 0.0)
        cr.set_source(well)
        cr.arc(cx, cy + 2, 31, 0, 2 * math.pi)
        cr.fill()
        draw_scale(cr, cx, cy, scale)
        text(cr, label, cx, top + KNOB_H + 40, 11, INK, bold=True, spacing=0.4)
    text(cr, "Hz", FREQ_KNOB[0] + KNOB_W / 2, FREQ_KNOB[1] + KNOB_H + 53, 8, INK_DIM)

    # Button bezels and labels.
    for (left, top), label in [(ACTIVE_BUTTON, "Active"), (X10_BUTTON, "EQ Freq x10")]:
        rounded_rect(cr, left - 3, top - 3, BUTTON + 6, BUTTON + 6, 5)
        cr.set_source_rgba(0, 0, 0, 0.45)
        cr.fill_preserve()
        cr.set_source_rgba(1, 1, 1, 0.08)
        cr.set_line_width(1)
        cr.stroke()
        text(cr, label, left + BUTTON / 2, top + BUTTON + 18, 10, INK, bold=True, spacing=0.3)

    # A small tilt glyph between the buttons: the curve the knob bends.
    cx, cy = (ACTIVE_BUTTON[0] + X10_BUTTON[0] + BUTTON) / 2, 82
    cr.set_line_width(1.6)
    for g, alpha in [(-1, 0.35), (0, 0.6), (1, 0.35)]:
        cr.set_source_rgba(ACCENT[0], ACCENT[1], ACCENT[2], alpha)
        for i in range(41):
            x = cx - 40 + 2 * i
            y = cy - g * 12 * math.tanh((i - 20) / 7)
            (cr.move_to if i == 0 else cr.line_to)(x, y)
        cr.stroke()
    text(cr, "tilt", cx, cy + 28, 8, INK_DIM, spacing=1.0)

    surface.write_to_png(path)


def draw_knob_picture(cr, top, value):
    cx, cy = KNOB_W / 2, top + KNOB_H / 2
    # Value ring: dim track, amber arc from the left end to the value.
    cr.set_line_width(3)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.arc(cx, cy, 26, knob_angle(0), knob_angle(1))
    cr.stroke()
    if value > 0:
        cr.set_source_rgb(*ACCENT)
        cr.arc(cx, cy, 26, knob_angle(0), knob_angle(value))
        cr.stroke()
    # Body: a soft drop shadow, a machined cap and a rim highlight.
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.arc(cx, cy + 1.5, 21.5, 0, 2 * math.pi)
    cr.fill()
    cap = cairo.LinearGradient(cx, cy - 21, cx, cy + 21)
    cap.add_color_stop_rgb(0, 0.46, 0.48, 0.52)
    cap.add_color_stop_rgb(1, 0.16, 0.17, 0.19)
    cr.set_source(cap)
    cr.arc(cx, cy, 21, 0, 2 * math.pi)
    cr.fill()
    face = cairo.RadialGradient(cx - 5, cy - 7, 2, cx, cy, 17)
    face.add_color_stop_rgb(0, 0.40, 0.42, 0.46)
    face.add_color_stop_rgb(1, 0.23, 0.24, 0.27)
    cr.set_source(face)
    cr.arc(cx, cy, 17, 0, 2 * math.pi)
    cr.fill()
    cr.set_source_rgba(1, 1, 1, 0.12)
    cr.set_line_width(1)
    cr.arc(cx, cy, 20.5, math.pi * 1.1, math.pi * 1.9)
    cr.stroke()
    # Pointer.
    a = knob_angle(value)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(2.6)
    cr.set_source_rgb(0.96, 0.96, 0.97)
    cr.move_to(cx + 7 * math.cos(a), cy + 7 * math.sin(a))
    cr.line_to(cx + 17 * math.cos(a), cy + 17 * math.sin(a))
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)


def draw_knob_strip(path, scale=1):
    surface, cr = scaled_surface(KNOB_W, KNOB_H * KNOB_FRAMES, scale)
    for i in range(KNOB_FRAMES):
        cr.save()
        cr.rectangle(0, i * KNOB_H, KNOB_W, KNOB_H)
        cr.clip()
        draw_knob_picture(cr, i * KNOB_H, i / (KNOB_FRAMES - 1))
        cr.restore()
    surface.write_to_png(path)


def draw_button_picture(cr, top, on, glyph):
    face = cairo.LinearGradient(0, top, 0, top + BUTTON)
    if on:
        face.add_color_stop_rgb(0, 0.30, 0.31, 0.34)
        face.add_color_stop_rgb(1, 0.20, 0.21, 0.23)
    else:
        face.add_color_stop_rgb(0, 0.36, 0.37, 0.41)
        face.add_color_stop_rgb(1, 0.22, 0.23, 0.26)
    rounded_rect(cr, 1, top + 1, BUTTON - 2, BUTTON - 2, 4)
    cr.set_source(face)
    cr.fill_preserve()
    cr.set_source_rgba(0, 0, 0, 0.7)
    cr.set_line_width(1)
    cr.stroke()
    # Lamp: dark when off, glowing amber when on.
    cx, cy = BUTTON / 2, top + BUTTON / 2
    if on:
        glow = cairo.RadialGradient(cx, cy, 1, cx, cy, 11)
        glow.add_color_stop_rgba(0, ACCENT[0], ACCENT[1], ACCENT[2], 0.9)
        glow.add_color_stop_rgba(1, ACCENT[0], ACCENT[1], ACCENT[2], 0.0)
        cr.set_source(glow)
        cr.arc(cx, cy, 11, 0, 2 * math.pi)
        cr.fill()
    cr.set_source_rgb(*(ACCENT if on else (0.12, 0.12, 0.13)))
    glyph(cr, cx, cy)


def power_glyph(cr, cx, cy):
    cr.set_line_width(2)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.arc(cx, cy + 1, 6, -math.pi / 2 + 0.7, 3 * math.pi / 2 - 0.7)
    cr.stroke()
    cr.move_to(cx, cy - 7)
    cr.line_to(cx, cy)
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)


def times_ten_glyph(cr, cx, cy):
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(10)
    ext = cr.text_extents("x10")
    cr.move_to(cx - ext.x_advance / 2, cy + ext.height / 2)
    cr.show_text("x10")


def draw_button(path, glyph, scale=1):
    surface, cr = scaled_surface(BUTTON, 2 * BUTTON, scale)
    draw_button_picture(cr, 0, False, glyph)
    draw_button_picture(cr, BUTTON, True, glyph)
    surface.write_to_png(path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for scale, suffix in [(1, ""), (2, "@2x")]:
        draw_background(os.path.join(out, "bmp01000%s.png" % suffix), scale)
        draw_knob_strip(os.path.join(out, "bmp01001%s.png" % suffix), scale)
        draw_button(os.path.join(out, "bmp01002%s.png" % suffix), power_glyph, scale)
        draw_button(os.path.join(out, "bmp01003%s.png" % suffix), times_ten_glyph, scale)


if __name__ == "__main__":
    main()
