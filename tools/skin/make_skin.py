#!/usr/bin/python3
"""Draws HOLMDARVEN's skin: every PNG of resources/ and the size constants of the
resource headers (resources/HolmdarvenRC.h, nxresource.h, ResourceDravo.h).

    /usr/bin/python3 tools/skin/make_skin.py            # redraw resources/*.png and the headers
    /usr/bin/python3 tools/skin/make_skin.py --preview  # also docs/skin-preview.png

Needs Debian's python3-cairo and python3-pil (scripts/setup.sh installs them) and the
Liberation / DejaVu fonts. The output is deterministic: the same script draws the same
bytes, so the committed PNG files and the header sizes stay in step.

The coordinates of the background follow the editor's layout (QuenbrookAudioProcessorEditor):
the dial wells sit under the dials' bounds, the windows under the value labels and the
history display, the channel under the glow animation.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from skinlib import RESOURCES, ROOT, to_pil  # noqa: E402
from skin_art import draw_all, preview  # noqa: E402


# ---------------------------------------------------------------------------------------
# Output

def save_png(image, name, extra=b""):
    path = os.path.join(RESOURCES, name + ".png")
    image.save(path, format="PNG", optimize=False, compress_level=9)
    if extra:
        with open(path, "ab") as f:
            f.write(extra)
    return os.path.getsize(path)


def save_rgba(surface, name, extra=b""):
    return save_png(to_pil(surface).convert("RGBA"), name, extra)


HEADER_DOCS = {
    "HolmdarvenRC": "The editor's skin: background, dial strips, glow strip and button pictures.",
    "nxresource": "Default thumbs of the image slider's two linear orientations.",
    "ResourceDravo": "Default thumb of the image slider's rotary orientation.",
}

HEADER_ORDER = [
    ("HolmdarvenRC", "back", "background, 600 x 670, RGB"),
    ("HolmdarvenRC", "maindial", "small dial strip, 81 frames of 150 x 150"),
    ("HolmdarvenRC", "sensativity", "dry/wet dial strip, 81 frames of 180 x 180"),
    ("HolmdarvenRC", "glowmeter", "glow strip, 32 frames of 163 x 291"),
    ("HolmdarvenRC", "main_off", "on/off button, off, 97 x 97"),
    ("HolmdarvenRC", "main_on", "on/off button, on, 97 x 97"),
    ("HolmdarvenRC", "a_norm", "button A, 67 x 67"),
    ("HolmdarvenRC", "a_pressed", "button A pressed, 67 x 67"),
    ("HolmdarvenRC", "b_norm", "button B, 67 x 67"),
    ("HolmdarvenRC", "b_pressed", "button B pressed, 67 x 67"),
    ("HolmdarvenRC", "trans_off", "history switch, off, 85 x 37"),
    ("HolmdarvenRC", "trans_on", "history switch, on, 85 x 37"),
    ("nxresource", "fader_horizontal", "horizontal fader cap, 24 x 15"),
    ("nxresource", "fader_vertical", "vertical fader cap, 15 x 24"),
    ("ResourceDravo", "rotary_knob_sm", "small knob strip, 40 pictures of 30 x 29, "
                                        "stored with a second 12-byte end chunk"),
]


def write_headers(sizes):
    for ns, doc in HEADER_DOCS.items():
        lines = [
            "#pragma once",
            "",
            "// " + doc,
            "// PNG files of resources/, compiled in by resources/CMakeLists.txt. Every load passes the",
            "// resource's stored length, for example",
            "//     juce::ImageCache::getFromMemory (" + ns + "::name, " + ns + "::nameSize)",
            "// Written by tools/skin/make_skin.py together with the images: do not edit by hand.",
            "",
            "namespace " + ns,
            "{",
        ]
        for n, name, what in HEADER_ORDER:
            if n != ns:
                continue
            lines.append("/** " + what[0].upper() + what[1:] + ". */")
            lines.append("extern const char* const " + name + ";")
            lines.append("constexpr int " + name + "Size = " + str(sizes[name]) + ";")
            lines.append("")
        lines[-1:] = ["} // namespace " + ns, ""]
        with open(os.path.join(RESOURCES, ns + ".h"), "w") as f:
            f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", action="store_true", help="also write docs/skin-preview.png")
    args = parser.parse_args()

    images = draw_all()
    sizes = {}
    for name, (surface, mode, extra) in images.items():
        if mode == "RGB":
            sizes[name] = save_png(to_pil(surface).convert("RGB"), name, extra)
        else:
            sizes[name] = save_rgba(surface, name, extra)
    write_headers(sizes)
    for name in sorted(sizes):
        print("%-18s %9d bytes" % (name, sizes[name]))

    if args.preview:
        path = os.path.join(ROOT, "docs", "skin-preview.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        preview(images).save(path, format="PNG", optimize=True)
        print("preview: " + os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
