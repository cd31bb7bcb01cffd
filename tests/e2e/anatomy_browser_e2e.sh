#!/usr/bin/env bash
# The anatomy browser in a real window under Xvfb, driven by replayed pointer input: skip the
# tutorial, open the skeleton, press Start on its intro card, click the skull. The texts the
# window shows at the end must hold the skull's entry, its title must be drawn in red, and the
# finished tutorial must be stored.
#   tests/e2e/anatomy_browser_e2e.sh path/to/neurogarden
set -euo pipefail
bin=${1:?usage: $0 path/to/neurogarden}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Window pixels from the top-left corner of a 1280x720 window (the canvas at scale 1).
cat >"$tmp/input" <<'EOF'
# Skip on the first tutorial page
5 mouse-move 530 576
5 mouse-down left
6 mouse-up left
# Skeleton on the menu (before the first full-screen advert has loaded)
15 mouse-move 260 235
15 mouse-down left
16 mouse-up left
# Start on the skeleton's intro card
25 mouse-move 640 486
25 mouse-down left
26 mouse-up left
# Skull, the first part button
35 mouse-move 175 102
35 mouse-down left
36 mouse-up left
EOF

xvfb-run -a -s "-screen 0 1280x720x24" "$bin" anatomy --data-dir "$tmp/data" --size 1280x720 \
  --frames 50 --frame-dt 0.02 --input "$tmp/input" --dump-ui "$tmp/ui.json" --screenshot "$tmp/shot.png" \
  2>"$tmp/stderr" || { cat "$tmp/stderr" >&2; echo "FAIL: the anatomy window did not run" >&2; exit 1; }

python3 - "$tmp/ui.json" "$tmp/shot.png" "$tmp/data/settings.json" "$tmp/data/neurogarden.log" <<'EOF'
import json, struct, sys, zlib

ui_path, png_path, settings_path, log_path = sys.argv[1:]
items = json.load(open(ui_path))
texts = [i for i in items if i["kind"] == "text"]
skull = [i for i in texts if i["text"].startswith("\nSkull:\nThe skull is")]
assert skull, "the skull's entry is not shown: %r" % [i["text"][:40] for i in texts]
assert "\nFunction:\n" in skull[0]["text"], skull[0]["text"]
assert not any(i["text"] == "Welcome" for i in texts), "the tutorial is still shown"
assert json.load(open(settings_path)).get("training") == 1, "the finished tutorial was not stored"
log = open(log_path).read().splitlines()
assert "Showwwww" in log and "FullScreen Ad loaded" in log, log

# The red title: decode the PNG (8-bit RGB, as the window writes it) and look for red
# pixels in the top rows of the text element.
data = open(png_path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        width, height, depth, color = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and color == 2, "unexpected PNG format"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
raw, stride = zlib.decompress(idat), width * 3
rows, prev = [], bytearray(stride)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = line[x - 3] if x >= 3 else 0
        b, c = prev[x], (prev[x - 3] if x >= 3 else 0)
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
x0, y0, w, _ = (int(v) for v in skull[0]["rect"])
red = 0
for y in range(y0, y0 + 60):
    for x in range(x0, x0 + min(w, 200)):
        r, g, b = rows[y][x * 3:x * 3 + 3]
        red += r > 180 and g < 80 and b < 80
assert red > 20, "no red title drawn (%d red pixels)" % red
print("anatomy e2e: 1 passed, 0 failed")
EOF
