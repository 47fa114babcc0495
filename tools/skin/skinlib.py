"""Layout of the editor, palette and drawing helpers shared by the skin's artwork."""

import math
import os
import struct

import cairo
from PIL import Image, ImageFilter

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")

# ---------------------------------------------------------------------------------------
# The editor's layout (x, y, width, height), which the background is drawn around.
EDITOR_W, EDITOR_H = 600, 670
SMALL_DIALS = {            # bounds of the four 150-pixel dials
    "ATTACK": (61, 204, 150, 150),
    "SUSTAIN": (392, 204, 150, 150),
    "IN": (59, 395, 150, 150),
    "OUT": (397, 396, 150, 150),
}
DRYWET_DIAL = (214, 282, 180, 180)
VALUE_LABELS = [(20, 332, 48, 24), (540, 332, 48, 24), (20, 512, 48, 28),
                (540, 512, 48, 28), (284, 468, 48, 28)]
GLOW_AREA = (221, 1, 163, 291)
ON_OFF = (57, 26, 97, 97)
A_BUTTON = (235, 79, 67, 67)
B_BUTTON = (309, 79, 67, 67)
TRANS_BUTTON = (452, 99, 85, 37)
HISTORY = (400, 36, 188, 60)

# Film strips
DIAL_FRAMES = 81
DIAL_START_DEG = -135.0
DIAL_STEP_DEG = 3.375          # 270 degrees over 80 steps
GLOW_FRAMES = 32
GLOW_FRAME_H = 291
SMALL_KNOB_FRAMES = 40
SMALL_KNOB_FRAME_H = 29

# Colours (r, g, b) in 0..1
LIME = (0.80, 0.96, 0.30)
LIME_HOT = (0.93, 1.00, 0.62)
BLUE = (0.25, 0.66, 1.00)
BLUE_HOT = (0.72, 0.90, 1.00)
WINDOW_TOP = (0.78, 0.91, 0.97)
WINDOW_BOTTOM = (0.60, 0.80, 0.91)
CAPTION = (0.78, 0.80, 0.80)

SANS = "Liberation Sans"
SERIF = "DejaVu Serif"

# A second end chunk stored after the small knob strip's PNG stream (length 0, "IEND", CRC).
SECOND_IEND = struct.pack(">I", 0) + b"IEND" + struct.pack(">I", 0xAE426082)


# ---------------------------------------------------------------------------------------
# Cairo / PIL plumbing

def new_surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)


def to_pil(surface):
    """Cairo ARGB32 (premultiplied) -> PIL 'RGBa' (premultiplied)."""
    surface.flush()
    return Image.frombuffer("RGBa", (surface.get_width(), surface.get_height()),
                            bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)


def from_pil(image):
    """PIL image -> new cairo ARGB32 surface."""
    if image.mode != "RGBa":
        image = image.convert("RGBA").convert("RGBa")
    data = bytearray(image.tobytes("raw", "BGRa"))
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, image.width, image.height,
                                              image.width * 4)


def blurred(surface, radius):
    """A blurred copy of a surface (blurred premultiplied, so no dark fringes)."""
    return from_pil(to_pil(surface).filter(ImageFilter.GaussianBlur(radius)))


def paint_glow(ctx, w, h, draw, radius, strength=1.0, core=True):
    """Draws `draw(ctx)` on a scratch layer, lays a blurred copy under it, then the layer."""
    layer = new_surface(w, h)
    draw(cairo.Context(layer))
    halo = blurred(layer, radius)
    ctx.save()
    ctx.set_source_surface(halo, 0, 0)
    ctx.paint_with_alpha(min(1.0, strength))
    if strength > 1.0:
        ctx.paint_with_alpha(strength - 1.0)
    if core:
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()
    ctx.restore()


def drop_shadow(ctx, w, h, shape, dx, dy, radius, alpha):
    layer = new_surface(w, h)
    c = cairo.Context(layer)
    c.translate(dx, dy)
    shape(c)
    c.set_source_rgba(0, 0, 0, 1)
    c.fill()
    ctx.save()
    ctx.set_source_surface(blurred(layer, radius), 0, 0)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def inner_shadow(ctx, w, h, shape, dx, dy, radius, alpha):
    """A shadow cast inside `shape` by its rim (as if the shape were recessed)."""
    layer = new_surface(w, h)
    c = cairo.Context(layer)
    c.set_source_rgba(0, 0, 0, 1)
    c.paint()
    c.translate(dx, dy)
    shape(c)
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.fill()
    shadow = blurred(layer, radius)
    ctx.save()
    shape(ctx)
    ctx.clip()
    ctx.set_source_surface(shadow, 0, 0)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *colour)
    return g


def radial(cx0, cy0, r0, cx1, cy1, r1, stops):
    g = cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *colour)
    return g


def rgba(rgb, a=1.0):
    return (rgb[0], rgb[1], rgb[2], a)


def text_at(ctx, text, x, y, size, face=SANS, weight=cairo.FONT_WEIGHT_BOLD,
            slant=cairo.FONT_SLANT_NORMAL, spacing=0.0, align="centre"):
    """Lays `text` on the current path with its baseline at y; align is centre, left or right."""
    ctx.select_font_face(face, slant, weight)
    ctx.set_font_size(size)
    widths = [ctx.text_extents(ch).x_advance for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    start = {"centre": x - total / 2, "left": x, "right": x - total}[align]
    pos = start
    for ch, adv in zip(text, widths):
        ctx.move_to(pos, y)
        ctx.text_path(ch)
        pos += adv + spacing
    return start, total


def engraved_text(ctx, text, x, y, size, colour, spacing=1.0, face=SANS,
                  weight=cairo.FONT_WEIGHT_BOLD, slant=cairo.FONT_SLANT_NORMAL):
    """Printed text with a dark cut below it and a faint light edge above."""
    for dy, col in ((1.0, (0, 0, 0, 0.75)), (-0.6, (1, 1, 1, 0.06)), (0.0, colour)):
        ctx.new_path()
        text_at(ctx, text, x, y + dy, size, face, weight, slant, spacing)
        ctx.set_source_rgba(*col)
        ctx.fill()


def knob_angle(frame):
    """Angle of a dial strip's frame in radians, clockwise from the top."""
    return math.radians(DIAL_START_DEG + DIAL_STEP_DEG * frame)


def polar(cx, cy, r, angle):
    """Point at `angle` (radians, clockwise from the top) on a circle."""
    return cx + r * math.sin(angle), cy - r * math.cos(angle)


def stack(frames):
    w = frames[0].get_width()
    h = sum(f.get_height() for f in frames)
    strip = new_surface(w, h)
    c = cairo.Context(strip)
    y = 0
    for f in frames:
        c.set_source_surface(f, 0, y)
        c.paint()
        y += f.get_height()
    return strip
