"""The skin's pictures. Each draw_* function returns a cairo surface of the exact size of its
resource; draw_all() returns them all in the order of the resource headers."""

import math
import random

import cairo
from PIL import Image, ImageChops, ImageFilter, ImageOps

from skinlib import (A_BUTTON, B_BUTTON, BLUE, BLUE_HOT, CAPTION, DIAL_FRAMES, DRYWET_DIAL,
                     EDITOR_H, EDITOR_W, GLOW_AREA, GLOW_FRAME_H, GLOW_FRAMES, HISTORY, LIME,
                     LIME_HOT, ON_OFF, SANS, SECOND_IEND, SERIF, SMALL_DIALS, SMALL_KNOB_FRAME_H,
                     SMALL_KNOB_FRAMES, TRANS_BUTTON, VALUE_LABELS, WINDOW_BOTTOM, WINDOW_TOP,
                     blurred, circle, drop_shadow, engraved_text, from_pil, inner_shadow, knob_angle,
                     linear, new_surface, paint_glow, polar, radial, rgba, rounded_rect, stack,
                     text_at, to_pil)

# Geometry of the small dials' wells and the central disc (radii in pixels)
WELL_RIM_R = 73.0        # outer edge of the bevelled rim round a small dial's well
WELL_FLOOR_R = 70.0       # the recessed ring the knob stands in
SCALE_INNER_R = 58.5
SCALE_OUTER_R = 65.5
DISC_R = 88.0
MAIN_KNOB_R = 48.0
MAIN_FACE_R = 39.5


def centre_of(bounds):
    x, y, w, h = bounds
    return x + w / 2.0, y + h / 2.0


# ---------------------------------------------------------------------------------------
# The bottle-shaped channel under the glow animation, in the glow frame's own coordinates
# (163 x 291). The band of the glow strip rises from row 276 to row 16 and ends at row 8.

BOTTLE_NECK = (61.5, 101.5)     # neck from x to x
BOTTLE_BODY = (7.5, 155.5)      # body from x to x
BOTTLE_TOP = 3.5
BOTTLE_NECK_END = 30.0
BOTTLE_SHOULDER_END = 70.0
BOTTLE_BODY_END = 246.0
BOTTLE_BOTTOM = 284.5


def bottle_path(ctx, inset=0.0):
    nl, nr = BOTTLE_NECK[0] + inset, BOTTLE_NECK[1] - inset
    bl, br = BOTTLE_BODY[0] + inset, BOTTLE_BODY[1] - inset
    top, bottom = BOTTLE_TOP + inset, BOTTLE_BOTTOM - inset
    r = 9.0
    ctx.new_path()
    ctx.move_to(nl, top + r)
    ctx.arc(nl + r, top + r, r, math.pi, 1.5 * math.pi)
    ctx.arc(nr - r, top + r, r, 1.5 * math.pi, 2 * math.pi)
    ctx.line_to(nr, BOTTLE_NECK_END)
    ctx.curve_to(nr, BOTTLE_NECK_END + 24, br, BOTTLE_SHOULDER_END - 26, br, BOTTLE_SHOULDER_END)
    ctx.line_to(br, BOTTLE_BODY_END)
    ctx.curve_to(br, BOTTLE_BODY_END + 26, br - 34, bottom, (bl + br) / 2 + 30, bottom)
    ctx.line_to((bl + br) / 2 - 30, bottom)
    ctx.curve_to(bl + 34, bottom, bl, BOTTLE_BODY_END + 26, bl, BOTTLE_BODY_END)
    ctx.line_to(bl, BOTTLE_SHOULDER_END)
    ctx.curve_to(bl, BOTTLE_SHOULDER_END - 26, nl, BOTTLE_NECK_END + 24, nl, BOTTLE_NECK_END)
    ctx.close_path()


# ---------------------------------------------------------------------------------------
# Background

def worley(w, h, cell, seed):
    """Cellular noise on a jittered grid: per pixel, the distance to the nearest feature point
    (scaled so that one cell is about 200) and the gap between the nearest two (0 on a border)."""
    rnd = random.Random(seed)
    gw, gh = w // cell + 3, h // cell + 3
    pts = [[((i + rnd.random()) * cell, (j + rnd.random()) * cell) for i in range(gw)] for j in range(gh)]
    near, gap = bytearray(w * h), bytearray(w * h)
    for y in range(h):
        j = y // cell + 1
        rows = (pts[j - 1], pts[j], pts[j + 1])
        yy = y + cell
        for x in range(w):
            i = x // cell + 1
            xx = x + cell
            d1 = d2 = 1e18
            for row in rows:
                for px, py in (row[i - 1], row[i], row[i + 1]):
                    d = (px - xx) ** 2 + (py - yy) ** 2
                    if d < d1:
                        d1, d2 = d, d1
                    elif d < d2:
                        d2 = d
            d1, d2 = math.sqrt(d1), math.sqrt(d2)
            near[y * w + x] = min(255, int(d1 / cell * 200))
            gap[y * w + x] = min(255, int((d2 - d1) / cell * 255))
    return Image.frombytes("L", (w, h), bytes(near)), Image.frombytes("L", (w, h), bytes(gap))


def smooth_noise(w, h, scale, blur, seed):
    rnd = random.Random(seed)
    sw, sh = w // scale + 2, h // scale + 2
    n = Image.frombytes("L", (sw, sh), bytes(rnd.getrandbits(8) for _ in range(sw * sh)))
    n = n.resize((w + 2 * scale, h + 2 * scale), Image.BICUBIC).crop((scale, scale, scale + w, scale + h))
    return ImageOps.autocontrast(n.filter(ImageFilter.GaussianBlur(blur)))


def leather(w, h):
    """Dark pebbled leather: small domed grains between creases, a few larger wrinkles,
    slow variation of tone, lit from the upper left."""
    near, gap = worley(w, h, 6, 7)
    _, wrinkle_gap = worley(w, h, 26, 8)
    grain = ImageChops.multiply(gap.point(lambda v: int(255 * min(1.0, v / 40.0) ** 0.6)),
                                near.point(lambda v: 120 + (255 - v) // 2))
    wrinkles = wrinkle_gap.point(lambda v: int(255 * (1 - 0.45 * math.exp(-(v / 14.0) ** 2))))
    height = ImageChops.multiply(grain, wrinkles).filter(ImageFilter.GaussianBlur(0.8))
    relief = height.filter(ImageFilter.Kernel((3, 3), [-2, -1, 0, -1, 0, 1, 0, 1, 2], 1, 128))
    tone = smooth_noise(w, h, 40, 10, 9).point(lambda v: 200 + v // 5)
    base = ImageOps.colorize(ImageChops.multiply(height, tone), black=(8, 7, 7), mid=(31, 29, 28),
                             white=(60, 56, 52), blackpoint=10, whitepoint=230, midpoint=120)
    lit = relief.point(lambda v: max(0, v - 128) * 3 // 10)
    shade = relief.point(lambda v: max(0, 128 - v) * 3 // 10)
    base = ImageChops.add(base, Image.merge("RGB", (lit, lit, lit)))
    return ImageChops.subtract(base, Image.merge("RGB", (shade, shade, shade)))


def draw_panel_light(ctx):
    w, h = EDITOR_W, EDITOR_H
    ctx.set_source(radial(300, 300, 80, 300, 330, 520,
                          [(0, (0, 0, 0, 0)), (0.6, (0, 0, 0, 0.18)), (1, (0, 0, 0, 0.62))]))
    ctx.paint()
    ctx.set_source(linear(0, 0, 0, h, [(0, (1, 1, 1, 0.07)), (0.35, (1, 1, 1, 0.0)),
                                       (0.8, (0, 0, 0, 0.0)), (1, (0, 0, 0, 0.25))]))
    ctx.paint()
    # a stitched seam just inside the edge, and the bevel of the panel itself
    ctx.set_line_width(1.2)
    ctx.set_dash([5.0, 3.5])
    rounded_rect(ctx, 8.5, 8.5, w - 17, h - 17, 10)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.stroke()
    ctx.save()
    ctx.translate(0, -1)
    rounded_rect(ctx, 8.5, 8.5, w - 17, h - 17, 10)
    ctx.set_source_rgba(0.78, 0.74, 0.66, 0.20)
    ctx.stroke()
    ctx.restore()
    ctx.set_dash([])
    ctx.set_line_width(2)
    ctx.rectangle(1, 1, w - 2, h - 2)
    ctx.set_source(linear(0, 0, 0, h, [(0, (1, 1, 1, 0.16)), (1, (1, 1, 1, 0.03))]))
    ctx.stroke()
    ctx.set_line_width(1)
    ctx.rectangle(0.5, 0.5, w - 1, h - 1)
    ctx.set_source_rgba(0, 0, 0, 0.9)
    ctx.stroke()


def well_trace_end(cx, cy, start, radius):
    """Where a line from `start` towards (cx, cy) meets the circle of `radius` round it."""
    sx, sy = start
    d = math.hypot(cx - sx, cy - sy)
    return cx + (sx - cx) * radius / d, cy + (sy - cy) * radius / d


def glow_traces():
    """The yellow-green lines: from the central disc to each well, and from the channel's
    walls to the upper wells (a level run, then a 45-degree run onto the well's rim)."""
    dx, dy = centre_of(DRYWET_DIAL)
    lines = []
    for bounds in SMALL_DIALS.values():
        cx, cy = centre_of(bounds)
        a = well_trace_end(dx, dy, (cx, cy), DISC_R + 2)
        b = well_trace_end(cx, cy, (dx, dy), WELL_RIM_R + 2)
        lines.append([a, b])
    gx = GLOW_AREA[0]
    for side, name in ((-1, "ATTACK"), (1, "SUSTAIN")):
        cx, cy = centre_of(SMALL_DIALS[name])
        wall_x = gx + (BOTTLE_BODY[0] - 4 if side < 0 else BOTTLE_BODY[1] + 4)
        # the end on the rim, at 45 degrees above the level of the well's centre
        ex = cx - side * (WELL_RIM_R + 2) * math.sqrt(0.5)
        ey = cy - (WELL_RIM_R + 2) * math.sqrt(0.5)
        level = ey - 14
        turn_x = ex - side * 14
        lines.append([(wall_x, level), (turn_x, level), (ex, ey)])
    return lines


def draw_traces(ctx):
    lines = glow_traces()

    def path(c, width, colour):
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        for pts in lines:
            c.move_to(*pts[0])
            for p in pts[1:]:
                c.line_to(*p)
        c.set_line_width(width)
        c.set_source_rgba(*colour)
        c.stroke()

    # the groove the light runs in
    path(ctx, 5.0, (0, 0, 0, 0.55))
    paint_glow(ctx, EDITOR_W, EDITOR_H, lambda c: path(c, 2.2, rgba(LIME, 0.9)), 4.0, strength=1.6)
    path(ctx, 0.9, rgba(LIME_HOT, 0.85))
    for pts in lines:
        for p in (pts[0], pts[-1]):
            paint_glow(ctx, EDITOR_W, EDITOR_H, lambda c, p=p: (circle(c, p[0], p[1], 2.6),
                                                                c.set_source_rgba(*rgba(LIME_HOT)),
                                                                c.fill()), 3.0, strength=1.2)


def draw_scale(ctx, cx, cy, r_in, r_out, ticks, major_every):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(ticks):
        a = math.radians(-135 + 270.0 * i / (ticks - 1))
        major = i % major_every == 0
        x0, y0 = polar(cx, cy, r_in if major else r_in + 2.5, a)
        x1, y1 = polar(cx, cy, r_out, a)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.set_line_width(1.6 if major else 1.0)
        ctx.set_source_rgba(0.78, 0.79, 0.78, 0.95 if major else 0.6)
        ctx.stroke()
    for a in (-135, 135):
        x, y = polar(cx, cy, r_out + 0.5, math.radians(a))
        paint_glow(ctx, EDITOR_W, EDITOR_H, lambda c, x=x, y=y: (circle(c, x, y, 1.7),
                                                                 c.set_source_rgba(*rgba(LIME)), c.fill()), 2.0)


def draw_well(ctx, cx, cy):
    """A ring-shaped well: a bevelled rim round a recessed floor with the dial's scale."""
    w, h = EDITOR_W, EDITOR_H
    drop_shadow(ctx, w, h, lambda c: circle(c, cx, cy, WELL_RIM_R), 0, 2.5, 3, 0.75)
    circle(ctx, cx, cy, WELL_RIM_R)
    ctx.set_source(linear(cx, cy - WELL_RIM_R, cx, cy + WELL_RIM_R,
                          [(0, (0.46, 0.46, 0.47, 1)), (0.5, (0.17, 0.17, 0.18, 1)), (1, (0.07, 0.07, 0.08, 1))]))
    ctx.fill()
    circle(ctx, cx, cy, WELL_RIM_R - 0.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(cx, cy - WELL_RIM_R, cx, cy + WELL_RIM_R,
                          [(0, (1, 1, 1, 0.35)), (0.5, (1, 1, 1, 0.0)), (1, (1, 1, 1, 0.10))]))
    ctx.stroke()
    circle(ctx, cx, cy, WELL_FLOOR_R)
    ctx.set_source(radial(cx, cy - 25, 10, cx, cy, WELL_FLOOR_R,
                          [(0, (0.075, 0.075, 0.08, 1)), (1, (0.035, 0.035, 0.04, 1))]))
    ctx.fill()
    # fine turning marks on the floor
    r = MAIN_KNOB_R + 2
    rnd = random.Random(int(cx * 7 + cy))
    while r < WELL_FLOOR_R:
        circle(ctx, cx, cy, r)
        g = rnd.random()
        ctx.set_line_width(0.5)
        ctx.set_source_rgba(g, g, g, 0.05)
        ctx.stroke()
        r += 0.8
    inner_shadow(ctx, w, h, lambda c: circle(c, cx, cy, WELL_FLOOR_R), 0, 3, 3, 0.9)
    draw_scale(ctx, cx, cy, SCALE_INNER_R, SCALE_OUTER_R, 21, 5)


def draw_disc(ctx, cx, cy):
    w, h = EDITOR_W, EDITOR_H
    drop_shadow(ctx, w, h, lambda c: circle(c, cx, cy, DISC_R + 1), 0, 4, 6, 0.8)
    circle(ctx, cx, cy, DISC_R)
    ctx.set_source(linear(cx - 40, cy - DISC_R, cx + 40, cy + DISC_R,
                          [(0, (0.36, 0.37, 0.38, 1)), (0.45, (0.15, 0.15, 0.16, 1)), (1, (0.05, 0.05, 0.06, 1))]))
    ctx.fill()
    circle(ctx, cx, cy, DISC_R - 0.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(cx, cy - DISC_R, cx, cy + DISC_R,
                          [(0, (1, 1, 1, 0.4)), (0.5, (1, 1, 1, 0.0)), (1, (1, 1, 1, 0.1))]))
    ctx.stroke()
    # fine concentric turning marks on the disc's face
    rnd = random.Random(3)
    r = 80.0
    while r < DISC_R - 1.5:
        circle(ctx, cx, cy, r)
        ctx.set_line_width(0.5)
        g = rnd.random()
        ctx.set_source_rgba(g, g, g, 0.06)
        ctx.stroke()
        r += 0.7
    # the scale: eleven dots round the face, the ends lit
    for i in range(11):
        x, y = polar(cx, cy, (DISC_R + 79.0) / 2, math.radians(-135 + 27 * i))
        circle(ctx, x, y + 0.7, 1.4)
        ctx.set_source_rgba(0, 0, 0, 0.8)
        ctx.fill()
        circle(ctx, x, y, 1.3)
        ctx.set_source_rgba(0.78, 0.79, 0.78, 0.9)
        ctx.fill()
    for a in (-135, 135):
        x, y = polar(cx, cy, (DISC_R + 79.0) / 2, math.radians(a))
        paint_glow(ctx, w, h, lambda c, x=x, y=y: (circle(c, x, y, 1.7),
                                                   c.set_source_rgba(*rgba(LIME)), c.fill()), 2.0)
    for word, a in (("DRY", -152), ("WET", 152)):
        x, y = polar(cx, cy, DISC_R + 10, math.radians(a))
        engraved_text(ctx, word, x, y + 4, 9.5, rgba(CAPTION, 0.9), spacing=1.2)
    # the recess the dry/wet knob sits in
    circle(ctx, cx, cy, 79.0)
    ctx.set_source(radial(cx, cy - 25, 5, cx, cy, 79,
                          [(0, (0.09, 0.09, 0.10, 1)), (1, (0.025, 0.025, 0.03, 1))]))
    ctx.fill()
    inner_shadow(ctx, w, h, lambda c: circle(c, cx, cy, 79.0), 0, 3, 3, 0.9)
    paint_glow(ctx, w, h, lambda c: (circle(c, cx, cy, 76.5), c.set_line_width(1.4),
                                     c.set_source_rgba(*rgba(LIME, 0.5)), c.stroke()), 3.0, strength=1.3)


def draw_channel(ctx):
    w, h = EDITOR_W, EDITOR_H
    gx, gy = GLOW_AREA[0], GLOW_AREA[1]

    def shape(c):
        c.save()
        c.translate(gx, gy)
        bottle_path(c)
        c.restore()

    def rim(c):
        c.save()
        c.translate(gx, gy)
        bottle_path(c, -3.0)
        c.restore()

    drop_shadow(ctx, w, h, rim, 0, 2, 3, 0.6)
    rim(ctx)
    ctx.set_source(linear(0, gy, 0, gy + 291, [(0, (0.30, 0.30, 0.31, 1)), (1, (0.10, 0.10, 0.11, 1))]))
    ctx.fill()
    shape(ctx)
    ctx.set_source(linear(gx, 0, gx + 163, 0, [(0, (0.02, 0.03, 0.05, 1)), (0.5, (0.05, 0.07, 0.11, 1)),
                                                (1, (0.02, 0.03, 0.05, 1))]))
    ctx.fill()
    inner_shadow(ctx, w, h, shape, 0, 4, 4, 0.95)
    # the glass: a soft vertical reflection down the left of the body
    ctx.save()
    shape(ctx)
    ctx.clip()
    ctx.rectangle(gx + 18, gy + 70, 16, 170)
    ctx.set_source(linear(gx + 18, 0, gx + 34, 0, [(0, (1, 1, 1, 0)), (0.5, (0.7, 0.85, 1, 0.06)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.restore()
    # graduation marks on the right-hand wall, one for every second step of the band
    for i, row in enumerate(range(276, 70, -20)):
        length = 9 if i % 2 == 0 else 5
        x1 = gx + BOTTLE_BODY[1] - 4
        ctx.move_to(x1 - length, gy + row + 0.5)
        ctx.line_to(x1, gy + row + 0.5)
        ctx.set_line_width(1)
        ctx.set_source_rgba(0.55, 0.70, 0.85, 0.30 if i % 2 == 0 else 0.18)
        ctx.stroke()
    paint_glow(ctx, w, h, lambda c: (shape(c), c.set_line_width(1.0),
                                     c.set_source_rgba(*rgba(LIME, 0.45)), c.stroke()), 2.5)


def draw_window(ctx, x, y, w, h, bezel=3.0, radius=4.0):
    W, H = EDITOR_W, EDITOR_H
    drop_shadow(ctx, W, H, lambda c: rounded_rect(c, x - bezel, y - bezel, w + 2 * bezel, h + 2 * bezel,
                                                  radius + bezel), 0, 1.5, 2, 0.7)
    rounded_rect(ctx, x - bezel, y - bezel, w + 2 * bezel, h + 2 * bezel, radius + bezel)
    ctx.set_source(linear(0, y - bezel, 0, y + h + bezel,
                          [(0, (0.06, 0.06, 0.07, 1)), (1, (0.30, 0.30, 0.31, 1))]))
    ctx.fill()

    def glass(c):
        rounded_rect(c, x, y, w, h, radius)

    glass(ctx)
    ctx.set_source(linear(0, y, 0, y + h, [(0, rgba(WINDOW_TOP)), (1, rgba(WINDOW_BOTTOM))]))
    ctx.fill()
    inner_shadow(ctx, W, H, glass, 0, 1.5, 1.8, 0.55)
    ctx.save()
    glass(ctx)
    ctx.clip()
    ctx.rectangle(x, y, w, h * 0.42)
    ctx.set_source(linear(0, y, 0, y + h * 0.42, [(0, (1, 1, 1, 0.30)), (1, (1, 1, 1, 0.05))]))
    ctx.fill()
    ctx.restore()


def draw_history_window(ctx):
    x, y, w, h = HISTORY
    draw_window(ctx, x, y, w, h, bezel=4.0, radius=4.0)
    ctx.save()
    rounded_rect(ctx, x, y, w, h, 4)
    ctx.clip()
    ctx.set_line_width(1)
    for gx in range(x + 23, x + w, 24):
        ctx.move_to(gx + 0.5, y)
        ctx.line_to(gx + 0.5, y + h)
    for gy in range(y + 15, y + h, 15):
        ctx.move_to(x, gy + 0.5)
        ctx.line_to(x + w, gy + 0.5)
    ctx.set_source_rgba(0.13, 0.36, 0.52, 0.16)
    ctx.stroke()
    ctx.restore()
    engraved_text(ctx, "TRANSIENT DISPLAY", x + w / 2, y - 10, 10.5, rgba(CAPTION, 0.95), spacing=1.6)


def draw_screw(ctx, cx, cy, angle):
    W, H = EDITOR_W, EDITOR_H
    drop_shadow(ctx, W, H, lambda c: circle(c, cx, cy, 6.5), 0.6, 1.5, 1.5, 0.8)
    circle(ctx, cx, cy, 6.5)
    ctx.set_source(radial(cx - 2.5, cy - 2.5, 0.5, cx, cy, 6.5,
                          [(0, (0.85, 0.85, 0.84, 1)), (0.6, (0.50, 0.50, 0.50, 1)), (1, (0.22, 0.22, 0.23, 1))]))
    ctx.fill()
    circle(ctx, cx, cy, 6.0)
    ctx.set_line_width(0.8)
    ctx.set_source_rgba(0, 0, 0, 0.5)
    ctx.stroke()
    for a in (angle, angle + math.pi / 2):
        dx, dy = math.cos(a) * 4.3, math.sin(a) * 4.3
        for off, col, lw in ((0.7, (1, 1, 1, 0.35), 1.9), (0.0, (0.08, 0.08, 0.09, 1), 1.7)):
            ctx.move_to(cx - dx, cy - dy + off)
            ctx.line_to(cx + dx, cy + dy + off)
            ctx.set_line_width(lw)
            ctx.set_line_cap(cairo.LINE_CAP_BUTT)
            ctx.set_source_rgba(*col)
            ctx.stroke()


def metal_text(ctx, text, x, y, size, face, weight, slant, spacing, glow=None):
    W, H = EDITOR_W, EDITOR_H

    def shape(c):
        c.new_path()
        text_at(c, text, x, y, size, face, weight, slant, spacing)

    if glow:
        paint_glow(ctx, W, H, lambda c: (shape(c), c.set_source_rgba(*glow), c.fill()), size * 0.3, core=False)
    drop_shadow(ctx, W, H, shape, 0, 1.5, 1.2, 0.9)
    shape(ctx)
    ctx.set_source(linear(0, y - size * 0.75, 0, y + 1,
                          [(0, (0.96, 0.96, 0.95, 1)), (0.48, (0.70, 0.71, 0.72, 1)),
                           (0.52, (0.55, 0.56, 0.57, 1)), (1, (0.80, 0.80, 0.79, 1))]))
    ctx.fill()
    shape(ctx)
    ctx.set_line_width(0.5)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.stroke()


def draw_logos(ctx):
    # the maker: under the on/off button, top left
    bx, by, bw, bh = ON_OFF
    mx = bx + bw / 2.0
    metal_text(ctx, "Malverdo", mx, by + bh + 42, 23, SERIF, cairo.FONT_WEIGHT_BOLD,
               cairo.FONT_SLANT_ITALIC, 0.3)
    ctx.new_path()
    ctx.move_to(mx - 46, by + bh + 49.5)
    ctx.line_to(mx + 46, by + bh + 49.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(mx - 46, 0, mx + 46, 0, [(0, rgba(LIME, 0)), (0.5, rgba(LIME, 0.8)), (1, rgba(LIME, 0))]))
    ctx.stroke()
    # the product, bottom centre
    metal_text(ctx, "HOLMDARVEN", EDITOR_W / 2, 621, 31, SANS, cairo.FONT_WEIGHT_BOLD,
               cairo.FONT_SLANT_NORMAL, 5.0, glow=rgba(LIME, 0.30))
    ctx.new_path()
    _, width = text_at(ctx, "STEREO TRANSIENT SHAPER", EDITOR_W / 2, 642, 10.5, spacing=3.2)
    ctx.new_path()
    engraved_text(ctx, "STEREO TRANSIENT SHAPER", EDITOR_W / 2, 642, 10.5, rgba(LIME, 0.85), spacing=3.2)
    for side in (-1, 1):
        x0 = EDITOR_W / 2 + side * (width / 2 + 10)
        x1 = x0 + side * 46
        ctx.move_to(x0, 638.5)
        ctx.line_to(x1, 638.5)
        ctx.set_line_width(1)
        ctx.set_source(linear(x0, 0, x1, 0, [(0, rgba(LIME, 0.7)), (1, rgba(LIME, 0.0))]))
        ctx.stroke()


def draw_power_socket(ctx):
    cx, cy = centre_of(ON_OFF)
    W, H = EDITOR_W, EDITOR_H
    circle(ctx, cx, cy, 50)
    ctx.set_source(radial(cx, cy - 10, 10, cx, cy, 50, [(0, (0.02, 0.02, 0.03, 1)), (1, (0.06, 0.06, 0.07, 1))]))
    ctx.fill()
    inner_shadow(ctx, W, H, lambda c: circle(c, cx, cy, 50), 0, 3, 3, 0.9)
    circle(ctx, cx, cy, 50.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(0, cy - 50, 0, cy + 50, [(0, (1, 1, 1, 0.02)), (1, (1, 1, 1, 0.22))]))
    ctx.stroke()


def draw_switch_slot(ctx):
    x, y, w, h = TRANS_BUTTON
    rounded_rect(ctx, x - 1, y + 1, w + 2, h, h / 2)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill()
    engraved_text(ctx, "HISTORY", x - 38, y + h / 2 + 4, 9.5, rgba(CAPTION, 0.8), spacing=1.2)


def draw_back():
    base = leather(EDITOR_W, EDITOR_H)
    surface = from_pil(base)
    ctx = cairo.Context(surface)
    draw_panel_light(ctx)
    draw_traces(ctx)
    draw_channel(ctx)
    draw_disc(ctx, *centre_of(DRYWET_DIAL))
    for name, bounds in SMALL_DIALS.items():
        cx, cy = centre_of(bounds)
        draw_well(ctx, cx, cy)
        engraved_text(ctx, name, cx, cy - WELL_RIM_R - 9, 12, rgba(CAPTION), spacing=2.2)
    for x, y, w, h in VALUE_LABELS:
        draw_window(ctx, x - 1, y + 1, w + 2, h - 2, bezel=3.0, radius=3.5)
    draw_history_window(ctx)
    draw_power_socket(ctx)
    draw_switch_slot(ctx)
    for i, (sx, sy) in enumerate(((17, 17), (EDITOR_W - 17, 17), (17, EDITOR_H - 17), (EDITOR_W - 17, EDITOR_H - 17))):
        draw_screw(ctx, sx, sy, 0.35 + i * 0.6)
    draw_logos(ctx)
    return surface


# ---------------------------------------------------------------------------------------
# Dial strips

def ribbed_ring(ctx, cx, cy, r_in, r_out, ribs, angle):
    """A knurled rim: fine ridges turning with the knob, each lit by how it faces a light at
    the upper left, over a rim shaded from top to bottom."""
    circle(ctx, cx, cy, r_out)
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, r_in, 2 * math.pi, 0)
    ctx.set_source(linear(0, cy - r_out, 0, cy + r_out, [(0, (0.25, 0.25, 0.26, 1)), (1, (0.06, 0.06, 0.065, 1))]))
    ctx.fill()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    light = math.radians(-40)
    for i in range(ribs):
        a = angle + 2 * math.pi * i / ribs
        facing = math.cos(a - light)
        for da, colour in ((-0.012, (0, 0, 0, 0.55)), (0.012, (1, 1, 1, 0.10 + 0.22 * max(0.0, facing)))):
            x0, y0 = polar(cx, cy, r_in + 0.5, a + da)
            x1, y1 = polar(cx, cy, r_out - 0.5, a + da)
            ctx.move_to(x0, y0)
            ctx.line_to(x1, y1)
            ctx.set_line_width(1.1)
            ctx.set_source_rgba(*colour)
            ctx.stroke()


def maindial_frame(k):
    size = 150
    cx = cy = size / 2.0
    s = new_surface(size, size)
    ctx = cairo.Context(s)
    angle = knob_angle(k)
    drop_shadow(ctx, size, size, lambda c: circle(c, cx, cy, MAIN_KNOB_R), 0, 4, 4, 0.85)
    # ribbed rim, turning with the knob
    circle(ctx, cx, cy, MAIN_KNOB_R)
    ctx.set_source_rgba(0.05, 0.05, 0.055, 1)
    ctx.fill()
    ribbed_ring(ctx, cx, cy, MAIN_FACE_R, MAIN_KNOB_R - 0.6, 60, angle)
    circle(ctx, cx, cy, MAIN_KNOB_R - 0.5)
    ctx.set_line_width(1.0)
    ctx.set_source(linear(0, cy - MAIN_KNOB_R, 0, cy + MAIN_KNOB_R, [(0, (1, 1, 1, 0.30)), (1, (0, 0, 0, 0.6))]))
    ctx.stroke()
    # the face: dark, slightly domed, with a soft highlight from the upper left
    circle(ctx, cx, cy, MAIN_FACE_R)
    ctx.set_source(radial(cx - 12, cy - 16, 2, cx, cy, MAIN_FACE_R + 4,
                          [(0, (0.30, 0.30, 0.31, 1)), (0.55, (0.13, 0.13, 0.14, 1)), (1, (0.06, 0.06, 0.065, 1))]))
    ctx.fill()
    circle(ctx, cx, cy, MAIN_FACE_R - 0.5)
    ctx.set_line_width(1.1)
    ctx.set_source(linear(0, cy - MAIN_FACE_R, 0, cy + MAIN_FACE_R, [(0, (0, 0, 0, 0.7)), (1, (1, 1, 1, 0.22))]))
    ctx.stroke()
    for r in (12.0, 22.0, 30.0):
        circle(ctx, cx, cy, r)
        ctx.set_line_width(0.6)
        ctx.set_source_rgba(1, 1, 1, 0.035)
        ctx.stroke()
    # the glowing tick on the edge
    x0, y0 = polar(cx, cy, MAIN_FACE_R - 13, angle)
    x1, y1 = polar(cx, cy, MAIN_FACE_R - 2.5, angle)

    def tick(c, width, colour):
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        c.set_line_width(width)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_source_rgba(*colour)
        c.stroke()

    tick(ctx, 5.0, (0, 0, 0, 0.8))
    paint_glow(ctx, size, size, lambda c: tick(c, 3.2, rgba(LIME)), 3.0, strength=1.8)
    tick(ctx, 1.3, rgba(LIME_HOT))
    return s


def scalloped(ctx, cx, cy, r, depth, lobes, angle):
    ctx.new_path()
    steps = 360
    for i in range(steps + 1):
        t = 2 * math.pi * i / steps
        rr = r - depth * (0.5 - 0.5 * math.cos(lobes * (t - angle))) ** 0.6
        x, y = polar(cx, cy, rr, t)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


_BRUSHED = {}


def brushed_cap(r):
    """A brushed-metal disc of radius r (concentric brushing, light from the upper left)."""
    if r in _BRUSHED:
        return _BRUSHED[r]
    size = int(2 * r + 4)
    c0 = size / 2.0
    s = new_surface(size, size)
    ctx = cairo.Context(s)
    circle(ctx, c0, c0, r)
    ctx.set_source_rgba(0.62, 0.63, 0.64, 1)
    ctx.fill()
    # angular sheen, as concentric brushing reflects a light from the upper left
    wedges = 720
    for i in range(wedges):
        a0 = 2 * math.pi * i / wedges
        a1 = 2 * math.pi * (i + 1) / wedges
        mid = (a0 + a1) / 2
        v = 0.5 + 0.30 * math.cos(2 * (mid - math.radians(-45))) + 0.12 * math.cos(mid - math.radians(-45))
        ctx.move_to(c0, c0)
        ctx.arc(c0, c0, r, a0 - math.pi / 2, a1 - math.pi / 2 + 0.002)
        ctx.close_path()
        ctx.set_source_rgba(v, v, v + 0.015, 1)
        ctx.fill()
    rnd = random.Random(11)
    rr = 1.0
    while rr < r:
        circle(ctx, c0, c0, rr)
        g = rnd.random()
        ctx.set_line_width(0.45)
        ctx.set_source_rgba(g, g, g, 0.10 + 0.08 * rnd.random())
        ctx.stroke()
        rr += 0.55 + 0.35 * rnd.random()
    _BRUSHED[r] = s
    return s


def sensativity_frame(k):
    size = 180
    cx = cy = size / 2.0
    s = new_surface(size, size)
    ctx = cairo.Context(s)
    angle = knob_angle(k)
    skirt_r, cap_r = 72.0, 50.0
    drop_shadow(ctx, size, size, lambda c: circle(c, cx, cy, skirt_r - 1), 0, 5, 5, 0.9)
    # the dark scalloped skirt
    scalloped(ctx, cx, cy, skirt_r, 4.5, 16, angle)
    ctx.set_source(linear(0, cy - skirt_r, 0, cy + skirt_r,
                          [(0, (0.26, 0.26, 0.27, 1)), (0.5, (0.10, 0.10, 0.11, 1)), (1, (0.04, 0.04, 0.045, 1))]))
    ctx.fill_preserve()
    ctx.set_line_width(1)
    ctx.set_source(linear(0, cy - skirt_r, 0, cy + skirt_r, [(0, (1, 1, 1, 0.35)), (1, (0, 0, 0, 0.5))]))
    ctx.stroke()
    circle(ctx, cx, cy, skirt_r - 8)
    ctx.set_source(radial(cx, cy, cap_r, cx, cy, skirt_r - 8,
                          [(0, (0, 0, 0, 0.5)), (1, (0.20, 0.20, 0.21, 0.0))]))
    ctx.fill()
    # the small blue triangle on the skirt, pointing out
    tip = polar(cx, cy, skirt_r - 3.5, angle)
    left = polar(cx, cy, skirt_r - 12.5, angle - 0.085)
    right = polar(cx, cy, skirt_r - 12.5, angle + 0.085)

    def triangle(c):
        c.move_to(*tip)
        c.line_to(*left)
        c.line_to(*right)
        c.close_path()
        c.set_source_rgba(*rgba(BLUE))
        c.fill()

    paint_glow(ctx, size, size, triangle, 2.5, strength=1.4)
    # the brushed cap, with a bevel and its shadow on the skirt
    drop_shadow(ctx, size, size, lambda c: circle(c, cx, cy, cap_r), 0, 3, 3, 0.8)
    cap = brushed_cap(cap_r)
    off = cap.get_width() / 2.0
    ctx.save()
    circle(ctx, cx, cy, cap_r)
    ctx.clip()
    ctx.set_source_surface(cap, cx - off, cy - off)
    ctx.paint()
    ctx.set_source(radial(cx - 18, cy - 22, 4, cx, cy, cap_r + 8,
                          [(0, (1, 1, 1, 0.18)), (0.6, (1, 1, 1, 0.0)), (1, (0, 0, 0, 0.25))]))
    ctx.paint()
    ctx.restore()
    circle(ctx, cx, cy, cap_r - 0.6)
    ctx.set_line_width(1.4)
    ctx.set_source(linear(0, cy - cap_r, 0, cy + cap_r, [(0, (1, 1, 1, 0.8)), (1, (0.1, 0.1, 0.1, 0.8))]))
    ctx.stroke()
    # the blue dot near the cap's edge
    dx, dy = polar(cx, cy, cap_r - 11, angle)
    circle(ctx, dx, dy + 0.6, 4.6)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    circle(ctx, dx, dy, 4.4)
    ctx.set_source_rgba(0.05, 0.10, 0.18, 1)
    ctx.fill()
    paint_glow(ctx, size, size, lambda c: (circle(c, dx, dy, 3.4),
                                           c.set_source(radial(dx - 1, dy - 1, 0.3, dx, dy, 3.4,
                                                               [(0, rgba(BLUE_HOT)), (1, rgba(BLUE))])),
                                           c.fill()), 2.0, strength=1.2)
    return s


def glow_band_row(k):
    """Row of the glow band in frame k and whether it is the yellow-green top band; None
    for the frames without a band."""
    if k < 2:
        return None
    if k <= 28:
        return 276 - 10 * (k - 2), False
    return 8, True


def glowmeter_frame(k):
    w, h = GLOW_AREA[2], GLOW_FRAME_H
    s = new_surface(w, h)
    ctx = cairo.Context(s)
    # the channel in dark blue, a little lighter down its middle like lit glass
    bottle_path(ctx)
    ctx.set_source(linear(0, 0, w, 0, [(0, (0.02, 0.05, 0.13, 1)), (0.45, (0.06, 0.13, 0.28, 1)),
                                       (1, (0.02, 0.05, 0.13, 1))]))
    ctx.fill()
    band = glow_band_row(k)
    if band:
        row, top = band
        colour, hot = (LIME, LIME_HOT) if top else ((0.40, 0.76, 1.0), (0.86, 0.96, 1.0))
        strength = 1.0 if not top else (1.0, 0.8, 0.6)[k - 29]
        layer = new_surface(w, h)
        c = cairo.Context(layer)
        bottle_path(c)
        c.clip()
        if not top:
            # the light left behind as the band rises
            c.rectangle(0, row, w, h - row)
            c.set_source(linear(0, row, 0, min(h, row + 80), [(0, rgba(colour, 0.30)), (1, rgba(colour, 0.0))]))
            c.fill()
        c.rectangle(0, row - 30, w, 60)
        c.set_source(linear(0, row - 30, 0, row + 30,
                            [(0, rgba(colour, 0)), (0.30, rgba(colour, 0.30)), (0.44, rgba(colour, 0.75)),
                             (0.5, rgba(hot, 1.0)), (0.56, rgba(colour, 0.75)), (0.70, rgba(colour, 0.30)),
                             (1, rgba(colour, 0))]))
        c.fill()
        # the band is brightest in the middle of the glass and dims towards its walls
        c.set_operator(cairo.OPERATOR_DEST_IN)
        c.set_source(linear(0, 0, w, 0, [(0, (0, 0, 0, 0.55)), (0.5, (0, 0, 0, 1)), (1, (0, 0, 0, 0.55))]))
        c.paint()
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint_with_alpha(strength)
        ctx.set_source_surface(blurred(layer, 6), 0, 0)
        ctx.paint_with_alpha(0.9 * strength)
    # the glass: a highlight down the left and along the shoulders, and its edge
    ctx.save()
    bottle_path(ctx)
    ctx.clip()
    ctx.rectangle(16, 60, 14, 200)
    ctx.set_source(linear(16, 0, 30, 0, [(0, (1, 1, 1, 0)), (0.5, (0.8, 0.9, 1, 0.10)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.restore()
    bottle_path(ctx, 0.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(0, 0, 0, h, [(0, (0.65, 0.82, 1.0, 0.45)), (1, (0.55, 0.75, 1.0, 0.2))]))
    ctx.stroke()
    return s


# ---------------------------------------------------------------------------------------
# Buttons

def power_symbol(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc(cx, cy, r, math.radians(-50), math.radians(230))
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r - 3)
    ctx.line_to(cx, cy - 2)


def draw_power_button(lit):
    size = 97
    c0 = size / 2.0
    s = new_surface(size, size)
    ctx = cairo.Context(s)
    drop_shadow(ctx, size, size, lambda c: circle(c, c0, c0, 44), 0, 3, 3, 0.85)
    circle(ctx, c0, c0, 44)
    ctx.set_source(linear(0, c0 - 44, 0, c0 + 44, [(0, (0.55, 0.55, 0.56, 1)), (0.5, (0.22, 0.22, 0.23, 1)),
                                                   (1, (0.08, 0.08, 0.09, 1))]))
    ctx.fill()
    circle(ctx, c0, c0, 39)
    ctx.set_source_rgba(0.02, 0.02, 0.025, 1)
    ctx.fill()
    if lit:
        paint_glow(ctx, size, size, lambda c: (circle(c, c0, c0, 37.3), c.set_line_width(2.2),
                                               c.set_source_rgba(*rgba(BLUE)), c.stroke()), 3.0, strength=1.8)
    circle(ctx, c0, c0, 35.5)
    ctx.set_source(radial(c0 - 10, c0 - 14, 2, c0, c0, 38,
                          [(0, (0.30, 0.30, 0.31, 1)), (0.6, (0.12, 0.12, 0.13, 1)), (1, (0.05, 0.05, 0.055, 1))]))
    ctx.fill()
    circle(ctx, c0, c0, 35)
    ctx.set_line_width(1)
    ctx.set_source(linear(0, c0 - 35, 0, c0 + 35, [(0, (1, 1, 1, 0.28)), (1, (0, 0, 0, 0.4))]))
    ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    if lit:
        def sym(c):
            power_symbol(c, c0, c0 + 1, 13)
            c.set_line_width(4.0)
            c.set_line_cap(cairo.LINE_CAP_ROUND)
            c.set_source_rgba(*rgba(BLUE))
            c.stroke()
        paint_glow(ctx, size, size, sym, 3.5, strength=2.0)
        power_symbol(ctx, c0, c0 + 1, 13)
        ctx.set_line_width(1.6)
        ctx.set_source_rgba(*rgba(BLUE_HOT))
        ctx.stroke()
    else:
        for off, col in ((1.0, (1, 1, 1, 0.10)), (0.0, (0.03, 0.03, 0.035, 1))):
            power_symbol(ctx, c0, c0 + 1 + off, 13)
            ctx.set_line_width(4.0)
            ctx.set_source_rgba(*col)
            ctx.stroke()
        power_symbol(ctx, c0, c0 + 1, 13)
        ctx.set_line_width(2.0)
        ctx.set_source_rgba(0.32, 0.34, 0.36, 1)
        ctx.stroke()
    return s


def draw_letter_key(letter, pressed):
    size = 67
    s = new_surface(size, size)
    ctx = cairo.Context(s)
    x, y, w, h, r = 6.5, 5.5, 54, 54, 9
    lift = 0.0 if pressed else -1.0
    drop_shadow(ctx, size, size, lambda c: rounded_rect(c, x, y, w, h, r), 0, 3.5 if not pressed else 1.5,
                3.0 if not pressed else 1.5, 0.9)
    rounded_rect(ctx, x, y + 1 + lift, w, h, r)
    ctx.set_source_rgba(0.01, 0.01, 0.012, 1)
    ctx.fill()
    base = 0.10 if not pressed else 0.17
    rounded_rect(ctx, x, y + lift, w, h - 1, r)
    ctx.set_source(linear(0, y, 0, y + h, [(0, (base + 0.14, base + 0.14, base + 0.15, 1)),
                                           (1, (base - 0.04, base - 0.04, base - 0.035, 1))]))
    ctx.fill()
    rounded_rect(ctx, x + 4, y + 3.5 + lift, w - 8, h - 9, r - 3)
    ctx.set_source(radial(x + w * 0.35, y + h * 0.3, 3, x + w / 2, y + h / 2, w * 0.7,
                          [(0, (base + 0.10, base + 0.10, base + 0.11, 1)), (1, (base - 0.02, base - 0.02, base - 0.015, 1))]))
    ctx.fill()
    rounded_rect(ctx, x + 0.5, y + 0.5 + lift, w - 1, h - 2, r)
    ctx.set_line_width(1)
    ctx.set_source(linear(0, y, 0, y + h, [(0, (1, 1, 1, 0.32)), (0.5, (1, 1, 1, 0.04)), (1, (0, 0, 0, 0.5))]))
    ctx.stroke()
    colour = (0.62, 0.64, 0.66, 1) if not pressed else (0.86, 0.88, 0.90, 1)
    engraved_text(ctx, letter, size / 2.0, y + h / 2 + 8.5 + lift, 24, colour, spacing=0)
    return s


def draw_slide_switch(on):
    w, h = 85, 37
    s = new_surface(w, h)
    ctx = cairo.Context(s)
    x, y, tw, th = 2.5, 3.5, 80.0, 30.0

    def track(c):
        rounded_rect(c, x, y, tw, th, th / 2)

    track(ctx)
    ctx.set_source(linear(0, y, 0, y + th, [(0, (0.02, 0.02, 0.025, 1)), (1, (0.12, 0.12, 0.13, 1))]))
    ctx.fill()
    inner_shadow(ctx, w, h, track, 0, 2, 2, 0.9)
    rounded_rect(ctx, x - 0.5, y - 0.5, tw + 1, th + 1, th / 2 + 0.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(0, y, 0, y + th, [(0, (0, 0, 0, 0.6)), (1, (1, 1, 1, 0.25))]))
    ctx.stroke()
    kw, kh = 36.0, th - 4
    ky = y + 2
    kx = x + 2 if on else x + tw - 2 - kw
    # the word stands in the middle of the part of the track the knob leaves free
    free_centre = (kx + kw + x + tw - 2) / 2 if on else (x + 2 + kx) / 2
    baseline = y + th / 2 + 4.5
    if on:
        paint_glow(ctx, w, h, lambda c: (text_at(c, "ON", free_centre, baseline, 12.5, spacing=0.8),
                                         c.set_source_rgba(*rgba(BLUE)), c.fill()), 2.5, strength=1.6)
        ctx.new_path()
        text_at(ctx, "ON", free_centre, baseline, 12.5, spacing=0.8)
        ctx.set_source_rgba(*rgba(BLUE_HOT))
        ctx.fill()
    else:
        engraved_text(ctx, "OFF", free_centre, baseline, 12.5, (0.50, 0.52, 0.54, 1), spacing=0.8)
    # the knob
    drop_shadow(ctx, w, h, lambda c: rounded_rect(c, kx, ky, kw, kh, kh / 2), 0, 1.5, 1.5, 0.9)
    rounded_rect(ctx, kx, ky, kw, kh, kh / 2)
    ctx.set_source(linear(0, ky, 0, ky + kh, [(0, (0.62, 0.62, 0.63, 1)), (0.5, (0.36, 0.36, 0.37, 1)),
                                              (1, (0.20, 0.20, 0.21, 1))]))
    ctx.fill()
    rounded_rect(ctx, kx + 0.5, ky + 0.5, kw - 1, kh - 1, kh / 2 - 0.5)
    ctx.set_line_width(1)
    ctx.set_source(linear(0, ky, 0, ky + kh, [(0, (1, 1, 1, 0.5)), (1, (0, 0, 0, 0.5))]))
    ctx.stroke()
    for i in (-1, 0, 1):
        gx = round(kx + kw / 2 + i * 4.5) + 0.5
        for off, col in ((0.0, (0.1, 0.1, 0.1, 0.8)), (1.0, (1, 1, 1, 0.3))):
            ctx.move_to(gx + off, ky + 7)
            ctx.line_to(gx + off, ky + kh - 7)
            ctx.set_line_width(1)
            ctx.set_source_rgba(*col)
            ctx.stroke()
    return s


def draw_fader_cap(vertical):
    w, h = (15, 24) if vertical else (24, 15)
    s = new_surface(w, h)
    ctx = cairo.Context(s)
    if vertical:
        # drawn lying, then turned upright
        ctx.translate(w, 0)
        ctx.rotate(math.pi / 2)
    lw, lh = 24, 15
    rounded_rect(ctx, 1.0, 1.5, lw - 2, lh - 2.5, 2.5)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.fill()
    rounded_rect(ctx, 1.0, 0.5, lw - 2, lh - 2.5, 2.5)
    ctx.set_source(linear(1, 0, lw - 1, 0, [(0, (0.55, 0.55, 0.56, 1)), (0.45, (0.26, 0.26, 0.27, 1)),
                                            (0.55, (0.20, 0.20, 0.21, 1)), (1, (0.45, 0.45, 0.46, 1))]))
    ctx.fill()
    rounded_rect(ctx, 1.5, 1.0, lw - 3, lh - 3.5, 2)
    ctx.set_line_width(1)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.stroke()
    ctx.move_to(lw / 2.0, 2)
    ctx.line_to(lw / 2.0, lh - 3)
    ctx.set_line_width(1.6)
    ctx.set_source_rgba(*rgba(LIME_HOT))
    ctx.stroke()
    return s


def small_knob_frame(k):
    w, h = 30, SMALL_KNOB_FRAME_H
    s = new_surface(w, h)
    ctx = cairo.Context(s)
    cx, cy = w / 2.0, h / 2.0
    angle = math.radians(-135 + 270.0 * k / (SMALL_KNOB_FRAMES - 1))
    drop_shadow(ctx, w, h, lambda c: circle(c, cx, cy, 11.5), 0, 1.5, 1.2, 0.8)
    circle(ctx, cx, cy, 12)
    ctx.set_source(linear(0, cy - 12, 0, cy + 12, [(0, (0.40, 0.40, 0.41, 1)), (1, (0.08, 0.08, 0.09, 1))]))
    ctx.fill()
    circle(ctx, cx, cy, 9.5)
    ctx.set_source(radial(cx - 3, cy - 4, 0.5, cx, cy, 10,
                          [(0, (0.32, 0.32, 0.33, 1)), (1, (0.10, 0.10, 0.11, 1))]))
    ctx.fill()
    x0, y0 = polar(cx, cy, 3.5, angle)
    x1, y1 = polar(cx, cy, 9.0, angle)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_line_width(1.8)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*rgba(LIME_HOT))
    ctx.stroke()
    return s


# ---------------------------------------------------------------------------------------

def draw_all():
    """name -> (surface, 'RGB' or 'RGBA', bytes stored after the PNG stream)."""
    return {
        "back": (draw_back(), "RGB", b""),
        "maindial": (stack([maindial_frame(k) for k in range(DIAL_FRAMES)]), "RGBA", b""),
        "sensativity": (stack([sensativity_frame(k) for k in range(DIAL_FRAMES)]), "RGBA", b""),
        "glowmeter": (stack([glowmeter_frame(k) for k in range(GLOW_FRAMES)]), "RGBA", b""),
        "main_off": (draw_power_button(False), "RGBA", b""),
        "main_on": (draw_power_button(True), "RGBA", b""),
        "a_norm": (draw_letter_key("A", False), "RGBA", b""),
        "a_pressed": (draw_letter_key("A", True), "RGBA", b""),
        "b_norm": (draw_letter_key("B", False), "RGBA", b""),
        "b_pressed": (draw_letter_key("B", True), "RGBA", b""),
        "trans_off": (draw_slide_switch(False), "RGBA", b""),
        "trans_on": (draw_slide_switch(True), "RGBA", b""),
        "fader_horizontal": (draw_fader_cap(False), "RGBA", b""),
        "fader_vertical": (draw_fader_cap(True), "RGBA", b""),
        "rotary_knob_sm": (stack([small_knob_frame(k) for k in range(SMALL_KNOB_FRAMES)]), "RGBA", SECOND_IEND),
    }


def preview(images):
    """The editor as it looks on its defaults: the background with every child's picture at
    its bounds (the dials at frame 40, the glow at half opacity), as a PIL RGB image."""
    s = new_surface(EDITOR_W, EDITOR_H)
    ctx = cairo.Context(s)

    def put(name, x, y, src_y=0, w=None, h=None, alpha=1.0):
        surf = images[name][0]
        w = w or surf.get_width()
        h = h or surf.get_height()
        ctx.save()
        ctx.rectangle(x, y, w, h)
        ctx.clip()
        ctx.set_source_surface(surf, x, y - src_y)
        ctx.paint_with_alpha(alpha)
        ctx.restore()

    put("back", 0, 0)
    for bounds in SMALL_DIALS.values():
        put("maindial", bounds[0], bounds[1], 40 * 150, 150, 150)
    put("sensativity", DRYWET_DIAL[0], DRYWET_DIAL[1], 40 * 180, 180, 180)
    texts = ["0 %", "0 %", "-0.0 db", "-0.0 db", "100 %"]
    for (x, y, w, h), t in zip(VALUE_LABELS, texts):
        # a label's text area is inset 5 pixels left and right; wider text is squeezed
        ctx.select_font_face(SANS, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(15)
        ext = ctx.font_extents()
        squeeze = min(1.0, (w - 10) / ctx.text_extents(t).x_advance)
        ctx.save()
        ctx.translate(x + 5, y + (h - ext[0] - ext[1]) / 2 + ext[0])
        ctx.scale(squeeze, 1)
        ctx.move_to(0, 0)
        ctx.set_source_rgba(0x43 / 255.0, 0x43 / 255.0, 0x43 / 255.0, 1)
        ctx.show_text(t)
        ctx.restore()
    put("glowmeter", GLOW_AREA[0], GLOW_AREA[1], 14 * GLOW_FRAME_H, GLOW_AREA[2], GLOW_FRAME_H, 0.5)
    put("main_on", ON_OFF[0], ON_OFF[1])
    put("a_norm", A_BUTTON[0], A_BUTTON[1])
    put("b_pressed", B_BUTTON[0], B_BUTTON[1])
    put("trans_on", TRANS_BUTTON[0], TRANS_BUTTON[1])
    # a run of drum hits in the history display, drawn as the display draws them
    hx, hy, hw, hh = HISTORY
    rnd = random.Random(5)
    history = [0.0] * hw
    i = 4
    while i < hw:
        peak = 0.6 + 1.4 * rnd.random()
        for j in range(6):
            if i + j < hw:
                history[i + j] = max(history[i + j], peak * math.exp(-j / 1.6))
        i += rnd.choice((11, 12, 23, 24))
    ctx.save()
    ctx.rectangle(hx, hy, hw, hh)
    ctx.clip()
    for i in range(hw - 1):
        if history[i] > 0.14:
            a = min(1.0, history[i] * 0.8 + 0.1)
            if i > 125:
                a -= (i - 125) * 0.006
            ctx.move_to(hx + i, hy + hh)
            ctx.line_to(hx + i, hy)
            ctx.set_line_width(6)
            ctx.set_source_rgba(0x20 / 255.0, 0x5d / 255.0, 0x85 / 255.0, max(0.0, a))
            ctx.stroke()
    ctx.restore()
    return to_pil(s).convert("RGB")
